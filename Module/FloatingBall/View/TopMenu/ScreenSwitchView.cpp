/*
 * Draws an icon, a small track with a mark and a title as one button, and runs action when a press
 * is released inside it. Mouse events choose the colours and paintColours applies them to the
 * parts. highlighted_ turns true on a press and false on the release, and meanwhile enter and
 * leave events do not touch the colours. layoutSwitch places the parts from the icon's size and
 * runs at construction and on each resize.
 */
#include "Module/FloatingBall/View/TopMenu/ScreenSwitchView.h"

#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"

#include <QLabel>
#include <QMouseEvent>

ScreenSwitchView::ScreenSwitchView(QWidget* parent)
    : BaseView(parent), iconView_(new Ruvane::ImageView(assetImage("control_icon_screen_switch"), this)),
      titleLabel_(new QLabel(this)), track_(new BaseView(this)), indexView_(new BaseView(track_)) {
    setWantsLayer(true);
    titleLabel_->setText(QString::fromStdString(LocalizedTable::text("Control.Menu.switchScreen")));
    titleLabel_->setFont(appFont(12));
    titleLabel_->setAlignment(Qt::AlignCenter);
    track_->setLayerBackgroundColor(Colors::N500.color());
    track_->setCornerRadius(1);
    indexView_->setCornerRadius(1);
    paintColours(std::nullopt, Colors::N200.color(), Colors::color_primary_normal.color());
    resize(96, 60);
    // A hidden widget gets its resize event only when it is shown, so the parts are placed here at
    // once.
    layoutSwitch();
}

void ScreenSwitchView::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    layoutSwitch();
}

void ScreenSwitchView::layoutSwitch() {
    // With an icon 20 high, its bottom() is 30, the track starts at 33 and the title at 40. In a
    // view 60 high the title gets 12, and never less than 0.
    const QSize icon = iconView_->sizeHint();
    iconView_->setGeometry((width() - icon.width()) / 2, 11, icon.width(), icon.height());
    track_->setGeometry(iconView_->x(), iconView_->geometry().bottom() + 1 + 2, icon.width(), 2);
    // The mark always covers the track's left half, whatever the index says.
    indexView_->setGeometry(0, 0, track_->width() / 2, track_->height());
    const int top = iconView_->geometry().bottom() + 1 + 9;
    titleLabel_->setGeometry(0, top, width(), std::max(0, height() - 8 - top));
}

// In the track's coordinates, since the mark is its child; trackGeometry is in this view's.
QRect ScreenSwitchView::markGeometry() const {
    return indexView_->geometry();
}

QRect ScreenSwitchView::trackGeometry() const {
    return track_->geometry();
}

void ScreenSwitchView::paintColours(std::optional<QColor> background, const QColor& title, const QColor& mark) {
    background_ = background;
    titleColor_ = title;
    markColor_ = mark;
    setLayerBackgroundColor(background);
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, title);
    titleLabel_->setPalette(palette);
    indexView_->setLayerBackgroundColor(mark);
}

void ScreenSwitchView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    paintColours(Colors::N400.color(), highlighted ? Colors::color_primary_active.color() : Colors::N200.color(),
                 highlighted ? Colors::color_primary_active.color() : Colors::color_primary_normal.color());
}

void ScreenSwitchView::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (!highlighted_)
        paintColours(Colors::N500.color(), Colors::color_primary_hover.color(), Colors::color_primary_hover.color());
}

void ScreenSwitchView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (!highlighted_)
        paintColours(std::nullopt, Colors::N100.color(), Colors::color_primary_normal.color());
}

void ScreenSwitchView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setHighlighted(true);
}

void ScreenSwitchView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Ends the highlight before the position test, so a release outside also leaves the pressed
    // state.
    setHighlighted(false);
    // Qt sends the release here even when the mouse has left the view, so dragging out before
    // releasing cancels the click.
    if (!rect().contains(event->position().toPoint()))
        return;
    paintColours(Colors::N500.color(), Colors::color_primary_hover.color(), Colors::color_primary_hover.color());
    // Runs last, with the hover colours already set.
    if (action)
        action(this);
}
