#include "Common/UI/CustomOutlineBaseCellView.h"

#include "Common/UI/HoverTracking.h"
#include "Common/UI/KitAccessibility.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/View.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>

CustomOutlineBaseCellView::CustomOutlineBaseCellView(QWidget* parent) : QWidget(parent) {
    contentView();
    update();
}

CustomOutlineBaseCellView::~CustomOutlineBaseCellView() {
    // The tracking belongs to the content view, which outlives this part of the cell: a window closing while the cell
    // goes would otherwise end the hover through a cell that is no longer whole.
    delete hover_;
}

Ruvane::View* CustomOutlineBaseCellView::contentView() {
    if (!contentView_) {
        contentView_ = new Ruvane::View(this);
        contentView_->setGeometry(rect());
        contentView_->setCornerRadius(5);
        contentView_->layer().masksToBounds = true;
        contentView_->installEventFilter(this);
        contentView_->setAttribute(Qt::WA_Hover);
        hover_ =
            new HoverTracking(contentView_, TrackingActivation::inKeyWindow, [this] { applyNormalBackgroundColor(); });
    }
    return contentView_;
}

void CustomOutlineBaseCellView::setContentInset(const Ruvane::EdgeInsets& inset) {
    contentInset_ = inset;
    contentView()->setGeometry(Ruvane::toPixels(
        QRectF(inset.left, inset.top, width() - inset.left - inset.right, height() - inset.top - inset.bottom)));
}

void CustomOutlineBaseCellView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setContentInset(contentInset_);
}

void CustomOutlineBaseCellView::paint(const std::optional<QColor>& color) {
    contentView()->setLayerBackgroundColor(color ? *color : QColor(Qt::transparent));
}

std::optional<QColor> CustomOutlineBaseCellView::shownBackgroundColor() const {
    if (!contentView_)
        return std::nullopt;
    return contentView_->layer().backgroundColor;
}

void CustomOutlineBaseCellView::setSelected(bool selected) {
    const bool chosen = selected && !isSelected_;
    isSelected_ = selected;
    if (chosen)
        KitAccessibility::rowChosen(this);
    if (selected)
        paint(selectBackgroundColor ? selectBackgroundColor : normalBackgroundColor);
    else
        paint(normalBackgroundColor);
}

void CustomOutlineBaseCellView::applyHoverBackgroundColor() {
    if (isHoverEnable && !isSelected_ && hoverBackgroundColor)
        paint(hoverBackgroundColor);
}

void CustomOutlineBaseCellView::applyNormalBackgroundColor() {
    if (isHoverEnable && !isSelected_ && normalBackgroundColor)
        paint(normalBackgroundColor);
}

void CustomOutlineBaseCellView::applyPressedBackgroundColor() {
    if (pressedBackgroundColor)
        paint(pressedBackgroundColor);
}

void CustomOutlineBaseCellView::applySelectBackgroundColor() {
    if (selectBackgroundColor)
        paint(selectBackgroundColor);
}

bool CustomOutlineBaseCellView::clickMaySelect() {
    return !canBeSelectedCallBack || canBeSelectedCallBack(*this);
}

void CustomOutlineBaseCellView::mousePressEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QWidget::mousePressEvent(event);
    event->accept();
    if (clickCallBack)
        clickCallBack(*this);
    if (clickMaySelect())
        applyPressedBackgroundColor();
}

void CustomOutlineBaseCellView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QWidget::mouseReleaseEvent(event);
    if (clickMaySelect())
        applySelectBackgroundColor();
}

void CustomOutlineBaseCellView::followPointer() {
    if (!contentView_ || !contentView_->isVisible())
        return;
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    const bool over = under && (under == contentView_ || contentView_->isAncestorOf(under));
    if (over == hover_->isHovered())
        return;
    if (over ? hover_->enter() : hover_->leave())
        over ? applyHoverBackgroundColor() : applyNormalBackgroundColor();
}

bool CustomOutlineBaseCellView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == contentView_) {
        if (event->type() == QEvent::Enter && hover_->enter())
            applyHoverBackgroundColor();
        else if (event->type() == QEvent::Leave && hover_->leave())
            applyNormalBackgroundColor();
    }
    return QWidget::eventFilter(watched, event);
}
