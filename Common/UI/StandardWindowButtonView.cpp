#include "Common/UI/StandardWindowButtonView.h"

#include "Common/UI/HoverTracking.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageButton.h"

const char* const StandardWindowButtonView::kDisabledImage = "common_popTop_bar_left_disable_button_normal";

namespace {

struct ButtonImages {
    const char* normal;
    const char* hover;
    const char* pressed;
    // The menu command of the same name names the button.
    const char* nameKey;
};
constexpr ButtonImages kClose{"common_close_default", "common_close_hover", "common_close_press", "AppMenu.close"};
constexpr ButtonImages kMin{"common_min_default", "common_min_hover", "common_min_pressed", "AppMenu.minimization"};
constexpr ButtonImages kZoom{"common_zoom_default", "common_zoom_hover", "common_zoom_pressed", "Control.Menu.zoom"};

Ruvane::ImageButton* makeButton(QWidget* parent, const ButtonImages& images, std::function<void()> click) {
    auto* button = new Ruvane::ImageButton(parent);
    button->setImage(assetImage(images.normal));
    button->setAlternateImage(assetImage(images.pressed));
    button->setAccessibleName(QString::fromStdString(LocalizedTable::text(images.nameKey)).simplified());
    QObject::connect(button, &QAbstractButton::clicked, parent, [click = std::move(click)] { click(); });
    return button;
}

} // namespace

StandardWindowButtonView::StandardWindowButtonView() : BaseView(nullptr) {
    setWantsLayer(true);
    closeButton_ = makeButton(this, kClose, [this] { clickCloseButton(); });
    miniaturizeButton_ = makeButton(this, kMin, [this] { clickMinButton(); });
    zoomButton_ = makeButton(this, kZoom, [this] { clickZoomButton(); });
    hover_ = new HoverTracking(this, TrackingActivation::always, [this] { applyExitLook(); });
}

void StandardWindowButtonView::layoutSubviews() {
    const int side = static_cast<int>(kButtonSide), gap = static_cast<int>(kGap);
    const int y = (height() - side) / 2;
    closeButton_->setGeometry(0, y, side, side);
    miniaturizeButton_->setGeometry(side + gap, y, side, side);
    zoomButton_->setGeometry(2 * (side + gap), y, side, side);
}

void StandardWindowButtonView::setDisableMinButton(bool disable) {
    disableMinButton_ = disable;
    miniaturizeButton_->setEnabled(!disable);
    miniaturizeButton_->setImage(assetImage(disable ? kDisabledImage : kMin.normal));
}

void StandardWindowButtonView::setDisableZoomButton(bool disable) {
    disableZoomButton_ = disable;
    zoomButton_->setEnabled(!disable);
    zoomButton_->setImage(assetImage(disable ? kDisabledImage : kZoom.normal));
}

void StandardWindowButtonView::setKeyState() {
    isInKey_ = true;
    miniaturizeButton_->setImage(assetImage(kMin.normal));
    zoomButton_->setImage(assetImage(kZoom.normal));
    closeButton_->setImage(assetImage(kClose.normal));
}

void StandardWindowButtonView::setResignKeyState() {
    isInKey_ = false;
    for (auto* button : {closeButton_, miniaturizeButton_, zoomButton_})
        button->setImage(assetImage(kDisabledImage));
}

void StandardWindowButtonView::clickCloseButton() {
    if (closeAction)
        closeAction();
}

void StandardWindowButtonView::clickMinButton() {
    if (minAction)
        minAction();
}

void StandardWindowButtonView::clickZoomButton() {
    if (zoomAction)
        zoomAction();
}

void StandardWindowButtonView::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (!hover_->enter())
        return;
    closeButton_->setImage(assetImage(disableCloseButton ? kDisabledImage : kClose.hover));
    miniaturizeButton_->setImage(assetImage(disableMinButton_ ? kDisabledImage : kMin.hover));
    zoomButton_->setImage(assetImage(disableZoomButton_ ? kDisabledImage : kZoom.hover));
}

void StandardWindowButtonView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (hover_->leave())
        applyExitLook();
}

void StandardWindowButtonView::applyExitLook() {
    if (!isInKey_) {
        for (auto* button : {closeButton_, miniaturizeButton_, zoomButton_})
            button->setImage(assetImage(kDisabledImage));
        return;
    }
    closeButton_->setImage(assetImage(disableCloseButton ? kDisabledImage : kClose.normal));
    miniaturizeButton_->setImage(assetImage(disableMinButton_ ? kDisabledImage : kMin.normal));
    zoomButton_->setImage(assetImage(disableZoomButton_ ? kDisabledImage : kZoom.normal));
}
