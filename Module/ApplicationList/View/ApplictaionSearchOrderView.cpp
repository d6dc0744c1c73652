/*
 * Offers two sort orders as rows, each with a title and a check mark, and reports the chosen one
 * through userSelect. The rows and their contents ignore the mouse, so the view itself receives
 * the events and finds the row by comparing the pointer with the row geometries. A press colours
 * the row and moves the check mark at once, and choose() reports it after a delay.
 * updateSelection() sets marks and title colours for a given order.
 */
#include "Module/ApplicationList/View/ApplictaionSearchOrderView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr int kInset = 4;
constexpr int kTitleLeft = 15;
constexpr int kCheckRight = 16;
constexpr double kCornerRadius = 6;

CustomLabel* makeTitle(QWidget* parent, const std::string& text) {
    auto* title = new CustomLabel(parent);
    title->setWantsLayer(true);
    title->setStringValue(QString::fromStdString(text));
    title->setTextColor(Colors::color_application_list_order_text_nomal.color());
    title->setTextFont(appFont(13, QFont::Normal));
    title->setAlignment(Qt::AlignLeft);
    title->setMaximumNumberOfLines(1);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    return title;
}

BaseView* makeRow(QWidget* parent) {
    auto* row = new BaseView(parent);
    row->setCornerRadius(4);
    row->setLayerBackgroundColor(Colors::color_application_list_order_bg_nomal.color());
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

Ruvane::ImageView* makeCheck(QWidget* parent) {
    auto* check = new Ruvane::ImageView(assetImage(QStringLiteral("application_list_order_checkbox")), parent);
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    return check;
}

const QColor& rowColor(ApplictaionSearchOrderView::RowState state) {
    switch (state) {
    case ApplictaionSearchOrderView::RowState::hover:
        return Colors::color_application_list_order_bg_hover.color();
    case ApplictaionSearchOrderView::RowState::pressed:
        return Colors::color_application_list_order_bg_press.color();
    case ApplictaionSearchOrderView::RowState::normal:
        break;
    }
    return Colors::color_application_list_order_bg_nomal.color();
}

} // namespace

ApplictaionSearchOrderView::ApplictaionSearchOrderView(QWidget* parent) : BaseView(parent) {
    setupViews();
}

void ApplictaionSearchOrderView::setupViews() {
    setWantsLayer(true);
    setShadow(Ruvane::Shadow{Colors::color_application_list_order_shadow.color(), QPointF(0, -15), 8});
    // Without tracking, Qt sends moves only while a button is held, and the rows would not react
    // to hovering.
    setMouseTracking(true);

    lastOpenBg_ = makeRow(this);
    lastOpenTitile_ = makeTitle(lastOpenBg_, Localizable::Application::lastOpenTime());
    lastOpenCheckBox_ = makeCheck(lastOpenBg_);
    letterBg_ = makeRow(this);
    letterTitile_ = makeTitle(letterBg_, Localizable::Application::letterOrder());
    letterCheckBox_ = makeCheck(letterBg_);
    resize(width(), kHeight);
}

void ApplictaionSearchOrderView::draw(QPainter& painter) {
    // The side that meets the status row stays square; only the lower corners are rounded.
    const QRectF bounds(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    shape.addRect(QRectF(bounds.left(), bounds.top(), bounds.width(), bounds.height() / 2));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.simplified(), Colors::B500.color());
    BaseView::draw(painter);
}

// Titles and check marks are placed in their row's coordinates. With a row 192 wide and a check
// mark 16 wide, the mark starts at 192 - 16 - 16 = 160 and the title gets the 145 from 15 up to
// it.
void ApplictaionSearchOrderView::layoutSubviews() {
    const int rowWidth = std::max(0, width() - 2 * kInset);
    lastOpenBg_->setGeometry(kInset, kInset, rowWidth, kRowHeight);
    // Measured from the bottom edge. The rows stay apart only while the height is at least 2 *
    // kInset + 2 * kRowHeight; if they overlapped, one press could choose both.
    letterBg_->setGeometry(kInset, height() - kInset - kRowHeight, rowWidth, kRowHeight);
    for (auto [title, check] :
         {std::pair{lastOpenTitile_, lastOpenCheckBox_}, std::pair{letterTitile_, letterCheckBox_}}) {
        const QSize checkSize = check->sizeHint();
        const int checkLeft = rowWidth - kCheckRight - checkSize.width();
        check->setGeometry(checkLeft, (kRowHeight - checkSize.height()) / 2, checkSize.width(), checkSize.height());
        title->setGeometry(kTitleLeft, 0, std::max(0, checkLeft - kTitleLeft), kRowHeight);
    }
}

// Keeps the recorded state and the colour in step, so state changes should go through here. A null
// row is ignored, and a view that is neither row is coloured but not recorded.
void ApplictaionSearchOrderView::updateRowBackground(BaseView* row, RowState state) {
    if (row == lastOpenBg_)
        lastOpenState_ = state;
    else if (row == letterBg_)
        letterState_ = state;
    if (row)
        row->setLayerBackgroundColor(rowColor(state));
}

ApplictaionSearchOrderView::RowState ApplictaionSearchOrderView::rowState(const BaseView* row) const {
    if (row == lastOpenBg_)
        return lastOpenState_;
    if (row == letterBg_)
        return letterState_;
    return RowState::normal;
}

// Every type other than letter marks the last-open row. Row backgrounds are left alone and
// userSelect is not called, so setting the order from outside reports nothing back.
void ApplictaionSearchOrderView::updateSelection(ApplicationListOrderType type) {
    const bool letter = type == ApplicationListOrderType::letter;
    const QColor& high = Colors::color_application_list_order_text_hight.color();
    const QColor& normal = Colors::color_application_list_order_text_nomal.color();
    for (auto* title : {lastOpenTitile_, letterTitile_})
        title->setTextFont(appFont(13, QFont::Normal));
    letterTitile_->setTextColor(letter ? high : normal);
    lastOpenTitile_->setTextColor(letter ? normal : high);
    letterCheckBox_->setVisible(letter);
    lastOpenCheckBox_->setVisible(!letter);
}

// Sets both rows on each move, so the row left behind loses its hover, and a pressed row goes back
// to hover on the next move over it.
void ApplictaionSearchOrderView::updateHover(QPointF point) {
    for (auto* row : {letterBg_, lastOpenBg_})
        updateRowBackground(row, row->geometry().contains(point.toPoint()) ? RowState::hover : RowState::normal);
}

void ApplictaionSearchOrderView::mouseMoveEvent(QMouseEvent* event) {
    BaseView::mouseMoveEvent(event);
    updateHover(event->position());
}

void ApplictaionSearchOrderView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    updateRowBackground(letterBg_, RowState::normal);
    updateRowBackground(lastOpenBg_, RowState::normal);
}

void ApplictaionSearchOrderView::mousePressEvent(QMouseEvent* event) {
    BaseView::mousePressEvent(event);
    // Comes after the base handler, so that the press counts as taken whatever that did and does
    // not travel on to the parent, even when it lands between the rows.
    event->accept();
    const QPoint point = event->position().toPoint();
    if (letterBg_->geometry().contains(point)) {
        updateRowBackground(letterBg_, RowState::pressed);
        // Only the marks change here; the title colours wait for updateSelection().
        lastOpenCheckBox_->hide();
        letterCheckBox_->show();
        choose(ApplicationListOrderType::letter);
    }
    if (lastOpenBg_->geometry().contains(point)) {
        updateRowBackground(lastOpenBg_, RowState::pressed);
        lastOpenCheckBox_->show();
        letterCheckBox_->hide();
        choose(ApplicationListOrderType::lastOpenTime);
    }
}

// Each press schedules its own report, and a later press does not cancel an earlier one.
// userSelect is looked up when the delay ends, so a handler replaced meanwhile is the one called,
// and a deleted view reports nothing.
void ApplictaionSearchOrderView::choose(ApplicationListOrderType type) {
    QPointer<ApplictaionSearchOrderView> weak(this);
    DispatchQueue::main().asyncAfter(kSelectDelay, [weak, type] {
        if (weak && weak->userSelect)
            weak->userSelect(type);
    });
}
