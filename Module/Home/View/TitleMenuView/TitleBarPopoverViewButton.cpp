/*
 * Draws the connection state as a centred icon over a coloured background and passes pointer
 * events on through two optional callbacks. update() maps a state to an icon and starts or stops
 * the spin, while the enter, leave and press handlers change only the background colour. The two
 * are independent, so a state change keeps the hover or pressed look.
 */
#include "Module/Home/View/TitleMenuView/TitleBarPopoverViewButton.h"

#include "Extension/RotatingImageView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"

#include <QMouseEvent>

TitleBarPopoverViewButton::TitleBarPopoverViewButton(QWidget* parent)
    : BaseView(parent), background_(new BaseView(this)), image_(new RotatingImageView(this)) {
    background_->setCornerRadius(4);
    background_->setLayerBackgroundColor(Colors::color_titleBar_connect_status_bg_normal.color());
    // The background only paints; the button itself hears the pointer.
    background_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setImageName("nav_icon_connect_normal");
}

TitleBarPopoverViewButton::~TitleBarPopoverViewButton() = default;

bool TitleBarPopoverViewButton::isRotating() const {
    return image_->isRotating();
}

void TitleBarPopoverViewButton::setImageName(const QString& name) {
    imageName_ = name;
    image_->setPixmap(assetImage(name));
    // The icon takes its new size before it is centred, since the assets may differ in size. In a
    // button of 29 by 24, an icon of 16 by 16 lands at (6, 4).
    image_->resize(image_->sizeHint());
    image_->move((width() - image_->width()) / 2, (height() - image_->height()) / 2);
}

// The spin is stopped for both settled states, so a failed or finished connection never shows a
// turning icon.
void TitleBarPopoverViewButton::update(HomeConnectionState state) {
    switch (state) {
    case HomeConnectionState::normal:
        stopRotation();
        setImageName("nav_icon_connect_normal");
        break;
    case HomeConnectionState::connecting:
        startRotation();
        setImageName("nav_icon_connect_loding_normal");
        break;
    case HomeConnectionState::error:
        stopRotation();
        setImageName("nav_icon_connect_fail_normal");
        break;
    }
}

void TitleBarPopoverViewButton::startRotation() {
    // A spin already running goes on undisturbed.
    image_->startInfiniteRotation(kRotationDuration, true);
}

void TitleBarPopoverViewButton::stopRotation() {
    image_->stopInfiniteRotation();
}

void TitleBarPopoverViewButton::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    // The callback runs before the colour is set, so the hover colour wins over a background the
    // owner resets meanwhile. The callback must leave this button alive, because background_ is
    // used after it.
    if (isInView)
        isInView(true);
    background_->setLayerBackgroundColor(Colors::color_titleBar_connect_status_bg_hover.color());
}

void TitleBarPopoverViewButton::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (isInView)
        isInView(false);
    background_->setLayerBackgroundColor(Colors::color_titleBar_connect_status_bg_normal.color());
}

void TitleBarPopoverViewButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // As with hover, the owner is told first and the pressed colour is set last, so a selection
    // reset inside the callback does not wipe it.
    if (didTouch)
        didTouch();
    // No release handling: the pressed look stays until the pointer leaves or the title bar resets it.
    background_->setLayerBackgroundColor(Colors::color_titleBar_connect_status_bg_click.color());
}

void TitleBarPopoverViewButton::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    background_->setGeometry(rect());
    // Centring depends on the button's size, so the position worked out by setImageName() is stale
    // after a resize.
    image_->move((width() - image_->width()) / 2, (height() - image_->height()) / 2);
}
