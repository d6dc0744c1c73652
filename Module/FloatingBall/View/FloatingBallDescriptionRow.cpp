/*
 * Lays out a title over an optional smaller line in two labels, paints the check mark through the
 * widget style, and colours the labels itself. Enter, leave and enabled-state changes all lead to
 * setHighlighted(), the one place that picks colours. A release inside an enabled row calls the
 * clicked closure; what the click means is left to whoever set it.
 */
#include "Module/FloatingBall/View/FloatingBallDescriptionRow.h"

#include "Extension/AppFont.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>

namespace {
// Above and below the two lines.
constexpr int kTitleMargin = 3;
} // namespace

FloatingBallDescriptionRow::FloatingBallDescriptionRow(QWidget* parent)
    : BaseView(parent), check_(new QLabel(this)), title_(new QLabel(this)), subTitle_(new QLabel(this)) {
    setWantsLayer(true);
    setCornerRadius(4);
    // Peer and service texts never reach these labels, but keep them plain anyway.
    title_->setTextFormat(Qt::PlainText);
    subTitle_->setTextFormat(Qt::PlainText);
    title_->setFont(appFont(13));
    subTitle_->setFont(appFont(11));
    // The second line may wrap, so the row can grow taller than two lines of text.
    subTitle_->setWordWrap(true);
    // The mark's column; the row draws the mark itself.
    check_->setFixedWidth(18);
    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, kTitleMargin, 0, kTitleMargin);
    texts->setSpacing(1);
    texts->addWidget(title_);
    texts->addWidget(subTitle_);
    auto* row = new QHBoxLayout(this);
    // The titles line up with the plain rows' texts, right of the mark.
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(2);
    row->addWidget(check_, 0, Qt::AlignTop | Qt::AlignHCenter);
    row->addLayout(texts, 1);
    setMinimumWidth(260);
    // Gives the labels their colours before the first pointer event.
    setHighlighted(false);
}

void FloatingBallDescriptionRow::setTexts(const QString& title, const QString& subTitle) {
    title_->setText(title);
    subTitle_->setText(subTitle);
    // A hidden label takes no room in the layout, so a row without a second line shrinks to its
    // title.
    subTitle_->setVisible(!subTitle.isEmpty());
}

void FloatingBallDescriptionRow::setChecked(bool checked) {
    checked_ = checked;
    // The mark is painted in draw(), so a repaint is all that a new state needs.
    update();
}

void FloatingBallDescriptionRow::draw(QPainter& painter) {
    BaseView::draw(painter);
    if (!checked_)
        return;
    // The menu's own mark, as the style draws it for a plain checked row, beside the title line.
    QStyleOptionMenuItem option;
    option.initFrom(this);
    // The row paints its own highlight; with these flags left in, the style could draw its
    // selection over it. The option carries no text, which leaves the mark as the item's content.
    option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NonExclusive;
    option.checked = true;
    // Covers the title line alone, so the mark is centred on it and not between the two lines. A
    // title at y 3 and 16 high gives a rectangle from 0 with height 22.
    option.rect = QRect(0, title_->y() - kTitleMargin, width(), title_->height() + 2 * kTitleMargin);
    option.menuRect = rect();
    // Keeps the clipping and antialiasing changes below from leaking to the caller's painter.
    painter.save();
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    painter.restore();
}

QString FloatingBallDescriptionRow::title() const {
    return title_->text();
}

QString FloatingBallDescriptionRow::subTitle() const {
    return subTitle_->text();
}

// A disabled row does not light up, even under the pointer, and both its lines are drawn at half
// opacity. When lit, the second line takes the title's colour in place of grey.
void FloatingBallDescriptionRow::setHighlighted(bool highlighted) {
    const bool on = highlighted && isEnabled();
    setLayerBackgroundColor(
        on ? std::optional<QColor>(Colors::color_floating_ball_menu_normal_system_background_hover.color())
           : std::nullopt);
    const QColor text = on ? Colors::color_floating_ball_menu_normal_system_title_hover.color()
                           : Colors::color_floating_ball_menu_normal_system_title_normal.color();
    QColor grey = on ? text : QColor(Qt::gray);
    if (!isEnabled())
        grey.setAlphaF(0.5f);
    // Starts from the label's own palette so that its other roles stay as they are.
    const auto paint = [](QLabel* label, QColor colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    };
    QColor title = text;
    if (!isEnabled())
        title.setAlphaF(0.5f);
    paint(title_, title);
    paint(subTitle_, grey);
}

void FloatingBallDescriptionRow::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    setHighlighted(true);
}

void FloatingBallDescriptionRow::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    setHighlighted(false);
}

void FloatingBallDescriptionRow::changeEvent(QEvent* event) {
    BaseView::changeEvent(event);
    // A row enabled under a resting pointer gets no new enter event, so the highlight is worked
    // out from the pointer's present place.
    if (event->type() == QEvent::EnabledChange)
        setHighlighted(underMouse());
}

// Accepting keeps the press from travelling on to the menu behind the row.
void FloatingBallDescriptionRow::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void FloatingBallDescriptionRow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Releasing outside the row cancels the click. The closure runs last because it may close the
    // menu that holds the row.
    if (isEnabled() && rect().contains(event->position().toPoint()) && clicked)
        clicked();
}
