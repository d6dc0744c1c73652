/*
 * Draws the device's wallpaper as a clickable card, with either a badge or a connect block over it
 * as the device's state asks. The view model is held weakly and locked for each use; state updates
 * choose the tint, texts and visible parts, then lay the card out again. One mask shows both the
 * state tint and the hover and pressed looks, so the resting look is rebuilt from the stored
 * state. Presses are answered after a short delay, and pictures arrive through a callback that
 * drops outdated ones.
 */
#include "Module/HomeDevice/View/HomeDeviceWallpaperView.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Extension/AppFont.h"
#include "Extension/ImageHelpers.h"
#include "Module/HomeDevice/View/HomeDeviceGradientView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceCardLooks.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/AttributedString.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>

namespace {

// The tint the status mask has at rest. The clear kind has no case of its own in
// applyStatusGradient and takes the default branch.
enum StatusMaskKind { clear = 0, offline = 1, used = 2 };

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The advance of the text on one line, without any padding; callers add their own.
double widthIn(const QFont& font, const QString& value) {
    return QFontMetricsF(font).horizontalAdvance(value);
}

} // namespace

HomeDeviceWallpaperView::HomeDeviceWallpaperView(QWidget* parent) : BaseView(parent) {
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
    // not follow the hovering pointer.
    setMouseTracking(true);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] { setLook(Look::normal); });
    // Containers pass the events they do not take on to the card; only the button takes its own.
    wallpaperBackground_ = new Ruvane::View(this);
    wallpaperBackground_->setLayerBackgroundColor(homeDeviceColor("color-home-device-app-bg", 0.5));
    wallpaperBackground_->setCornerRadius(6);
    wallpaperBackground_->setBorder(homeDeviceColor("B000", 0.1), 1);
    wallpaperBackground_->layer().masksToBounds = true;
    // Creation order is stacking order: the picture lies lowest, the two masks shade it, and the
    // badge and connect block made after them stay unshaded.
    wallpaper_ = new Ruvane::ImageView(wallpaperBackground_);
    wallpaperBottomMask_ = new HomeDeviceGradientView(wallpaperBackground_);
    wallpaperStatusMask_ = new HomeDeviceGradientView(wallpaperBackground_);

    deviceOnlineView_ = new Ruvane::View(wallpaperBackground_);
    deviceOnlineView_->setCornerRadius(6);
    // The badge and the connect block both start hidden and stay so until updateConnectState gets
    // a look that shows them.
    deviceOnlineView_->hide();
    deviceOnlineTitle_ = new CustomLabel(deviceOnlineView_);
    deviceOnlineTitle_->setTextFont(appFont(13));
    // The badge has no fill: its text sits on the wallpaper, light and shadowed like the connect title (the dark
    // text colour of the page's own surfaces disappears on a dark picture).
    deviceOnlineTitle_->setTextColor(homeDeviceColor("White"));
    deviceOnlineTitle_->setShadow(Ruvane::Shadow{homeDeviceColor("B000", 0.5), QPointF(0, 1), 1});
    deviceOnlineTitle_->setMaximumNumberOfLines(1);
    deviceOnlineTitle_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    deviceOnlineTitle_->setStringValue(text(Localizable::Home::Device::enterTheDesktop()));
    deviceOnlineArrow_ =
        new Ruvane::ImageView(assetImage(QStringLiteral("home_device_online_arrow")), deviceOnlineView_);

    deviceIsConnectView_ = new Ruvane::View(wallpaperBackground_);
    deviceIsConnectView_->hide();
    deviceIsConnectIcon_ =
        new Ruvane::ImageView(assetImage(QStringLiteral("home_device_connect_icon")), deviceIsConnectView_);
    deviceIsConnectTitle_ = new Ruvane::TextField(deviceIsConnectView_);
    deviceIsConnectTitle_->setTextFont(appFont(13, QFont::Medium));
    deviceIsConnectTitle_->setTextColor(homeDeviceColor("color-home-device-connect-normal"));
    deviceIsConnectTitle_->setAlignment(Qt::AlignHCenter);
    deviceIsConnectTitle_->setMaximumNumberOfLines(1);
    deviceIsConnectTitle_->setLineBreakMode(Ruvane::LineBreakMode::truncatingMiddle);
    deviceIsConnectTitle_->setStringValue(text(Localizable::Home::Device::connectWith()));
    deviceIsConnectDisconnectButton_ = new Ruvane::MacButton(deviceIsConnectView_);
    deviceIsConnectDisconnectButton_->setCornerRadius(4);
    deviceIsConnectDisconnectButton_->setButtonFont(appFont(13));
    // The title is also kept in a member because layoutSubviews measures it to size the button.
    buttonTitle_ = text(Localizable::HomeView::ComputerCard::Show::window());
    deviceIsConnectDisconnectButton_->setTitle(buttonTitle_, Ruvane::MacButton::State::normal);
    deviceIsConnectDisconnectButton_->setTitleColor(homeDeviceColor("color-main-button-title-normal"),
                                                    Ruvane::MacButton::State::normal);
    deviceIsConnectDisconnectButton_->setBackgroundColor(homeDeviceColor("color-main-button-bg-normal"),
                                                         Ruvane::MacButton::State::normal);
    deviceIsConnectDisconnectButton_->setBackgroundColor(homeDeviceColor("color-main-button-bg-hover"),
                                                         Ruvane::MacButton::State::hover);
    deviceIsConnectDisconnectButton_->setBackgroundColor(homeDeviceColor("color-main-button-bg-click"),
                                                         Ruvane::MacButton::State::active);
    deviceIsConnectDisconnectButton_->addTarget(this, &HomeDeviceWallpaperView::showWindow);
    // Mouse events pass through these children to the widgets beneath and so reach the card. The
    // button is left out since it needs its own clicks. The list type is spelled out because the
    // pointers have different types and could not be deduced.
    for (QWidget* child : std::initializer_list<QWidget*>{wallpaper_, deviceOnlineTitle_, deviceOnlineArrow_,
                                                          deviceIsConnectIcon_, deviceIsConnectTitle_})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(int(kCardWidth), int(kCardHeight));
}

void HomeDeviceWallpaperView::layoutSubviews() {
    const QRect bounds = rect();
    wallpaperBackground_->setGeometry(bounds);
    wallpaper_->setGeometry(bounds);
    wallpaperStatusMask_->setGeometry(bounds);
    wallpaperBottomMask_->setGeometry(0, bounds.height() - 100, bounds.width(), 100);
    // Both stops share one colour and differ only in alpha, so the strip fades without a change of
    // hue. A shade with alpha 1 runs from 0 to 0.45.
    const QColor shade = homeDeviceColor("color-choose-device-name-linear");
    QColor top = shade;
    top.setAlphaF(0);
    QColor bottom = shade;
    bottom.setAlphaF(shade.alphaF() * 0.45);
    wallpaperBottomMask_->setGradient({top, bottom});

    // The label's own width, padding included: narrower, it wraps its text.
    const double titleWidth = deviceOnlineTitle_->sizeHint().width();
    const QSize arrow = deviceOnlineArrow_->sizeHint();
    // Padding, title, gap, arrow, padding: a 90 wide title and a 10 wide arrow give 14 + 90 + 4 +
    // 10 + 14 = 132. On a 572 by 324 card the badge then sits at x 220, y 262.
    const int badgeWidth = int(14 + titleWidth + 4 + arrow.width() + 14);
    deviceOnlineView_->setGeometry((bounds.width() - badgeWidth) / 2, bounds.height() - 34 - 28, badgeWidth, 28);
    deviceOnlineTitle_->setGeometry(14, 4, int(titleWidth), 20);
    deviceOnlineArrow_->setGeometry(int(14 + titleWidth + 4), (28 - arrow.height()) / 2, arrow.width(), arrow.height());

    const QSize icon = deviceIsConnectIcon_->sizeHint();
    // Rounded up so that a fraction of a pixel does not cut the title: 65.2 becomes 66, and the
    // button is 94 wide.
    const int buttonWidth = int(std::ceil(widthIn(appFont(13), buttonTitle_)) + 28);
    // Icon, gap 9, title 20, gap 21, button 28. A 40 high icon gives 118; the title starts at 49
    // and the button at 90, and on a 324 high card the block starts at y 103. Changing one number
    // here means changing the matching offsets below.
    const int blockHeight = icon.height() + 9 + 20 + 21 + 28;
    const int blockWidth = bounds.width() - 24;
    deviceIsConnectView_->setGeometry(12, (bounds.height() - blockHeight) / 2, blockWidth, blockHeight);
    deviceIsConnectIcon_->setGeometry((blockWidth - icon.width()) / 2, 0, icon.width(), icon.height());
    deviceIsConnectTitle_->setGeometry(0, icon.height() + 9, blockWidth, 20);
    deviceIsConnectDisconnectButton_->setGeometry((blockWidth - buttonWidth) / 2, blockHeight - 28, buttonWidth, 28);
}

void HomeDeviceWallpaperView::showPicture(const QPixmap& picture, bool isDefault) {
    wallpaper_->setImage(picture);
    showsDefaultWallpaper_ = isDefault;
}

// Picks one of three sources: an empty picture for local data, the default picture when there is
// no address, or a remote load. The old request is forgotten first, so a picture still on its way
// for another address is dropped in each case.
void HomeDeviceWallpaperView::updateWallpaper() {
    const auto model = viewModel.lock();
    wallpaperRequest_.clear();
    if (model && model->isLocalData) {
        showPicture(QPixmap(), false);
        return;
    }
    const auto address = model && model->deviceInfo ? model->deviceInfo->wallpaperURL() : std::nullopt;
    if (!address) {
        showPicture(assetImage(QStringLiteral("home_device_default_wallpaper")), true);
        return;
    }
    // Set before the load starts, since the callback compares its own copy of the address with
    // this member.
    wallpaperRequest_ = *address;
    QPointer<HomeDeviceWallpaperView> weak(this);
    RemoteImageLoader::shared().load(*address, [weak, url = *address](std::optional<QImage> image) {
        if (!weak || weak->wallpaperRequest_ != url)
            return;
        // A failed load ends in the default picture, just like a missing address.
        if (!image) {
            weak->showPicture(assetImage(QStringLiteral("home_device_default_wallpaper")), true);
            return;
        }
        // Scaled to the card's nominal size, not to the widget's current one.
        weak->showPicture(QPixmap::fromImage(resizedToFit(*image, QSizeF(kCardWidth, kCardHeight))), false);
    });
}

// Paints the resting tint from statusMask_. Two equal stops make a flat tint; the clear kind makes
// the mask transparent but leaves it in place.
void HomeDeviceWallpaperView::applyStatusGradient() {
    switch (statusMask_) {
    case offline:
        wallpaperStatusMask_->setGradient({homeDeviceColor("color-home-device-wallpaper-offline", 0.8),
                                           homeDeviceColor("color-home-device-wallpaper-offline", 0.8)});
        break;
    case used:
        wallpaperStatusMask_->setGradient({homeDeviceColor("color-home-device-wallpaper-used", 0.6),
                                           homeDeviceColor("color-home-device-wallpaper-used", 0.6)});
        break;
    default:
        wallpaperStatusMask_->setGradient({QColor(Qt::transparent), QColor(Qt::transparent)});
        break;
    }
}

// Takes the state's look from HomeDeviceCardLooks and applies it. The raw device pointer stays
// usable because the locked model lives until the end of the method. Text is measured in the same
// medium font that the title is drawn in.
void HomeDeviceWallpaperView::updateConnectState() {
    const auto model = viewModel.lock();
    const DeviceModel* device = model ? model->deviceInfo.get() : nullptr;
    const QFont medium = appFont(13, QFont::Medium);
    const auto look = HomeDeviceCardLooks::wallpaperLook(
        device, [&](const std::string& value) { return widthIn(medium, text(value)); });
    // With no look, everything stays as it was, the badge, block and tint included.
    if (!look)
        return;
    deviceOnlineView_->setVisible(look->onlineBadgeShown);
    deviceIsConnectView_->setVisible(look->connectBlockShown);
    statusMask_ = look->mask == HomeDeviceCardLooks::StatusMask::offline ? offline
                  : look->mask == HomeDeviceCardLooks::StatusMask::used  ? used
                                                                         : clear;
    applyStatusGradient();
    connectIcon_ = look->connectIcon;
    // The texts below belong to the connect block alone, and the badge's title is fixed in the
    // constructor, so nothing needs a new layout here.
    if (!look->connectBlockShown)
        return;
    deviceIsConnectIcon_->setImage(assetImage(text(look->connectIcon)));
    const QString title = text(look->connectTitle);
    Ruvane::TextAttributes plain;
    plain.font = medium;
    plain.foregroundColor = homeDeviceColor("color-home-device-connect-normal");
    Ruvane::AttributedString attributed(title, plain);
    // The last occurrence is highlighted: in "Connected to Connect" the text "Connect" is found at
    // 13, not at 0. An empty search text would be found at the end, hence the second check below.
    const qsizetype at = title.lastIndexOf(text(look->highlighted));
    if (at >= 0 && !look->highlighted.empty()) {
        Ruvane::TextAttributes strong;
        strong.font = appFont(13, QFont::DemiBold);
        strong.foregroundColor = homeDeviceColor("color-home-device-connect-hight");
        // The length is taken from the converted text because positions count UTF-16 units: "é" is
        // one there but two bytes in the UTF-8 string.
        attributed.addAttributes(strong, int(at), int(text(look->highlighted).size()));
    }
    deviceIsConnectTitle_->setAttributedStringValue(attributed);
    deviceIsConnectTitle_->setShadow(Ruvane::Shadow{homeDeviceColor("B000", 0.5), QPointF(0, 1), 1});
    buttonTitle_ = text(look->buttonTitle);
    deviceIsConnectDisconnectButton_->setTitle(buttonTitle_, Ruvane::MacButton::State::normal);
    // The icon and the button title may have changed size, and the block's geometry is derived
    // from both.
    layoutSubviews();
}

// True when the card itself must not react to the mouse: under an overlay, without a device, or in
// a state other than online. A device connected locally or by another is therefore silenced too,
// and just the button in the connect block acts.
bool HomeDeviceWallpaperView::isSilenced() const {
    const auto model = viewModel.lock();
    return HomeDeviceViewKit::shared().anyOverlay() || !model || !model->deviceInfo ||
           model->deviceInfo->localStatus != DeviceLocalStatus::online;
}

// The mask's geometry is relative to the background, which fills the card from 0,0, so card
// coordinates can be compared directly. The point is rounded first: on a 572 wide card x 571.4 is
// inside, 571.6 outside.
bool HomeDeviceWallpaperView::inStatusMask(QPointF point) const {
    return wallpaperStatusMask_->geometry().contains(point.toPoint());
}

// Hover and pressed overwrite the state tint in the shared mask; normal brings it back through
// applyStatusGradient. The border goes from 1 to 2 pixels for both active looks.
void HomeDeviceWallpaperView::setLook(Look look) {
    look_ = look;
    switch (look) {
    case Look::normal:
        applyStatusGradient();
        wallpaperBackground_->setBorder(homeDeviceColor("B000", 0.1), 1);
        break;
    case Look::hover:
        wallpaperStatusMask_->setGradient({homeDeviceColor("color-home-device-wallpaper-hover-top", 0.48),
                                           homeDeviceColor("color-home-device-wallpaper-hover-bottom", 0.36)});
        wallpaperBackground_->setBorder(homeDeviceColor("color-home-device-start-app-normal"), 2);
        break;
    case Look::pressed:
        wallpaperStatusMask_->setGradient({homeDeviceColor("color-home-device-wallpaper-click-top", 0.6),
                                           homeDeviceColor("color-home-device-wallpaper-click-bottom", 0.8)});
        wallpaperBackground_->setBorder(homeDeviceColor("color-home-device-start-app-normal"), 2);
        break;
    }
}

// For changes that come without a mouse event, such as a new model: the pointer is asked for its
// position instead. A silenced, hidden or windowless card, or inactive tracking, gives the normal
// look.
void HomeDeviceWallpaperView::updateHoverState() {
    if (isSilenced() || !window() || !isVisible() || !hover_->isActive()) {
        setLook(Look::normal);
        return;
    }
    setLook(inStatusMask(mapFromGlobal(QCursor::pos())) ? Look::hover : Look::normal);
}

void HomeDeviceWallpaperView::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    // The tracker is called first so that it learns of the entry even while the card is silenced.
    if (hover_->enter() && !isSilenced())
        setLook(inStatusMask(event->position()) ? Look::hover : Look::normal);
}

void HomeDeviceWallpaperView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (hover_->leave() && !isSilenced())
        setLook(Look::normal);
}

void HomeDeviceWallpaperView::mouseMoveEvent(QMouseEvent* event) {
    BaseView::mouseMoveEvent(event);
    // Here the other checks come first: a drag with the left button held does not replace the
    // pressed look with hover.
    if (!isSilenced() && !(event->buttons() & Qt::LeftButton) && hover_->enter())
        setLook(inStatusMask(event->position()) ? Look::hover : Look::normal);
}

// The press itself starts the action, which goes out after kPressDelay; the release changes just
// the look. A press on the visible badge sends the same action but leaves the look alone. If the
// card or its model is gone when the delay ends, nothing is sent.
void HomeDeviceWallpaperView::mousePressEvent(QMouseEvent* event) {
    if (!isSilenced() && inStatusMask(event->position())) {
        const QPointF inBadge = deviceOnlineView_->mapFrom(this, event->position().toPoint());
        if (deviceOnlineView_->isHidden() || !deviceOnlineView_->rect().contains(inBadge.toPoint()))
            setLook(Look::pressed);
        QPointer<HomeDeviceWallpaperView> weak(this);
        DispatchQueue::main().asyncAfter(kPressDelay, [weak] {
            if (!weak)
                return;
            if (auto model = weak->viewModel.lock())
                model->send(HomeDeviceUserAction::gotoDestop);
        });
    }
    BaseView::mousePressEvent(event);
}

void HomeDeviceWallpaperView::mouseReleaseEvent(QMouseEvent* event) {
    BaseView::mouseReleaseEvent(event);
    if (isSilenced())
        return;
    const bool inside = inStatusMask(event->position());
    QPointer<HomeDeviceWallpaperView> weak(this);
    // The reset waits as long as the press action does, so a quick click still shows the pressed
    // look. The position is captured now, while the tracker is asked when the delay ends, so a
    // pointer that has left by then gives the normal look.
    DispatchQueue::main().asyncAfter(kPressDelay, [weak, inside] {
        if (weak)
            weak->setLook(inside && weak->hover_->isActive() ? Look::hover : Look::normal);
    });
}

// The one button serves two states: a local connection brings up the control window, a connection
// by another asks to close it. In other states a click does nothing.
void HomeDeviceWallpaperView::showWindow() {
    const auto model = viewModel.lock();
    if (!model || !model->deviceInfo)
        return;
    if (model->deviceInfo->localStatus == DeviceLocalStatus::hasConnectByLocal)
        model->send(HomeDeviceUserAction::showControlWindow);
    else if (model->deviceInfo->localStatus == DeviceLocalStatus::hasConnectByOther)
        model->send(HomeDeviceUserAction::closeConnectByOther);
}

bool HomeDeviceWallpaperView::onlineBadgeShown() const {
    // Asks for the explicit hidden flag, because isVisible would also be false while a parent is
    // not shown.
    return !deviceOnlineView_->isHidden();
}

bool HomeDeviceWallpaperView::connectBlockShown() const {
    return !deviceIsConnectView_->isHidden();
}

// The text last set; it stays even after the block is hidden.
QString HomeDeviceWallpaperView::connectTitle() const {
    return deviceIsConnectTitle_->stringValue();
}

QString HomeDeviceWallpaperView::buttonTitle() const {
    return buttonTitle_;
}

const QPixmap& HomeDeviceWallpaperView::wallpaperImage() const {
    return wallpaper_->image();
}

QWidget* HomeDeviceWallpaperView::onlineBadge() const {
    return deviceOnlineView_;
}

// Its geometry is also the area in which the card takes hover and presses.
QWidget* HomeDeviceWallpaperView::statusMask() const {
    return wallpaperStatusMask_;
}
