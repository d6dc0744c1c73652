/*
 * Builds and runs a wallpaper card whose pieces change with the device's status, with pointer
 * hover or keyboard focus, and with a wake count-down. `update` stores the device, requests its
 * wallpaper and then applies its status; `showPicture` puts the sharp picture up at once and
 * leaves the blurs to a background queue, whose result comes back through `applyPictures`.
 * `NowDeviceDesktopLooks` decides what a state looks like, and the methods here carry that answer
 * over to the widgets. Delayed work reads `currentState_` and `deviceStatus_` when it runs, not
 * when it is scheduled. Joining, waking and opening windows go to the page behind `delegate` and
 * do nothing once that page is gone.
 */
#include "Module/NowDevice/View/SubViews/NowDeviceDesktopView.h"

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Dravin/ImageURL.h"
#include "Extension/AppFont.h"
#include "Extension/ImageHelpers.h"
#include "Module/NowDevice/View/SubViews/NowDeviceGradientView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceWallpaperPictureView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceWallpaperPictures.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanButton.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanTipsLabel.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallpaperEnterDesktopLabel.h"
#include "Module/NowDevice/ViewModel/NowDeviceCellDelegate.h"
#include "Module/NowDevice/ViewModel/NowDeviceDesktopLooks.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetCatalog.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/KeyboardActivation.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/TextField.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGraphicsBlurEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kWakeButtonSide = 88;
constexpr int kTipsHeight = 20;
constexpr int kTipsMaxWidth = 200;
constexpr int kGradientHeight = 113;
// Measured upwards from the bottom of the hover area, not from the bottom of the card.
constexpr double kEnterDesktopBottom = 26;

// A name the catalog lacks gives a transparent colour instead of an error. `alpha` multiplies the
// colour's own alpha: a colour stored at 0.3 and asked for at 0.5 comes out at 0.15.
QColor named(std::string_view name, double alpha = 1) {
    QColor color = AssetCatalog::shared().color(name).value_or(QColor(Qt::transparent));
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

QColor white(double alpha) {
    QColor color(Qt::white);
    color.setAlphaF(alpha);
    return color;
}

QColor black(double alpha) {
    QColor color(Qt::black);
    color.setAlphaF(alpha);
    return color;
}

// The bytes are read as UTF-8, which is what `fromStdString` expects.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

NowDeviceDesktopView::NowDeviceDesktopView(QWidget* parent) : BaseView(parent) {
    setupViews();
}

NowDeviceDesktopView::~NowDeviceDesktopView() = default;

// Siblings created later lie on top of earlier ones, so the order here is the stacking order:
// wallpaper, strip masks, controlled mask, gradient, strip cells, then the hover area. Moving
// `hoverView_` earlier would put other parts between it and the pointer.
void NowDeviceDesktopView::setupViews() {
    contentView_ = new BaseView(this);
    contentView_->setCornerRadius(5);
    contentView_->layer().masksToBounds = true;
    contentView_->setBorder(named("Black_10"), 1);
    contentView_->setLayerBackgroundColor(named("Black_2"));

    wallpaper_ = new NowDeviceWallpaperPictureView(contentView_);

    wallpaperBottomMask1_ = new NowDeviceGradientView(contentView_);
    wallpaperBottomMask1_->setGradient({white(0.9), white(1)}, QPointF(0.5, 1), QPointF(0.5, 0));
    wallpaperBottomMask2_ = new NowDeviceGradientView(contentView_);
    // Both points have the same y, so this gradient runs sideways: white at 0.8 on either edge
    // fades to clear within 3% of the width and stays clear between. On a strip 720 wide each fade
    // takes about 22 pixels.
    wallpaperBottomMask2_->setGradient({white(0.8), white(0), white(0), white(0.8)}, QPointF(0, 0.5), QPointF(1, 0.5),
                                       {0, 0.03, 0.97, 1});

    controlledMask_ = new BaseView(contentView_);
    controlledMask_->setLayerBackgroundColor(named("Black_30"));
    controlledMask_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The overlay blurs itself, not what lies behind it: its edges melt into the wallpaper.
    auto* maskBlur = new QGraphicsBlurEffect(controlledMask_);
    maskBlur->setBlurRadius(30);
    maskBlur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    controlledMask_->setGraphicsEffect(maskBlur);
    controlledMask_->hide();

    gradientBackgroundView_ = new NowDeviceGradientView(contentView_);
    gradientBackgroundView_->setGradient({black(0), black(0.25)}, QPointF(0.5, 1), QPointF(0.5, 0));

    bottomStackView_ = new BaseView(contentView_);
    bottomStackView_->setWantsLayer(true);
    // The callbacks below are stored in child widgets and test this pointer before use; it turns
    // null when the card is destroyed.
    QPointer<NowDeviceDesktopView> weak(this);
    fileTransferButton_ =
        new NowDeviceWallPaperBottomActionCell(DeviceDetailWallPaperBottomActionType::fileTransfer, bottomStackView_);
    fileTransferButton_->actionBlock = [weak] {
        if (!weak)
            return;
        if (auto page = weak->delegate.lock())
            page->showFileTransferWindow();
    };
    separator_ = new BaseView(bottomStackView_);
    separator_->setLayerBackgroundColor(named("Black_10"));
    separator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    moreButton_ = new NowDeviceWallPaperBottomActionCell(DeviceDetailWallPaperBottomActionType::more, bottomStackView_);
    moreButton_->actionBlock = [weak] {
        if (weak && weak->clickMoreButtonCallBack)
            weak->clickMoreButtonCallBack(*weak);
    };

    // The overlays lie inside the picture's area, so they are children of it: the pointer over them stays over it.
    hoverView_ = new BaseView(contentView_);
    // `hoverView_` is a plain view without handlers of its own for hover, focus and keys, so the
    // card watches its events in `eventFilter`.
    hoverView_->installEventFilter(this);
    // The picture is the way into the desktop: reached with Tab and opened with Space or Return.
    hoverView_->setFocusPolicy(Qt::TabFocus);

    wakeOnLanButton_ = new NowDeviceWakeOnLanButton(hoverView_);
    wakeOnLanButton_->hide();
    wakeOnLanButton_->mouseDown = [weak] {
        if (weak)
            weak->wakeOnLanDevice();
    };
    wakeOnLanTipsLabel_ = new NowDeviceWakeOnLanTipsLabel(hoverView_);
    wakeOnLanTipsLabel_->setText(text(Localizable::NowDevice::WakeOnLan::booting()));
    wakeOnLanTipsLabel_->hide();

    enterDesktopLabel_ = new NowDeviceWallpaperEnterDesktopLabel(hoverView_);
    enterDesktopLabel_->hide();

    connectedIcon_ = new Ruvane::ImageView(assetImage(QStringLiteral("icon_wallpaper_controlled")), hoverView_);
    // The icon lets the mouse through, so a click on it counts as a click on the picture area
    // beneath it.
    connectedIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connectedIcon_->hide();
    connectedLabel_ = new CustomLabel(hoverView_);
    connectedLabel_->setTextFont(appFont(13));
    connectedLabel_->setTextColor(named("White_70"));
    connectedLabel_->setStringValue(text(Localizable::NowDevice::Wallpaper::connect()));
    connectedLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connectedLabel_->hide();

    using State = Ruvane::MacButton::State;
    deviceIsConnectDisconnectButton_ = new Ruvane::MacButton(hoverView_);
    deviceIsConnectDisconnectButton_->setTitle(text(Localizable::HomeView::ComputerCard::Show::window()),
                                               State::normal);
    deviceIsConnectDisconnectButton_->setCornerRadius(4);
    deviceIsConnectDisconnectButton_->setTitleColor(named("color-main-button-title-normal"), State::normal);
    deviceIsConnectDisconnectButton_->setTitleColor(named("color-main-button-title-click"), State::active);
    deviceIsConnectDisconnectButton_->setBackgroundColor(named("color-main-button-bg-normal"), State::normal);
    deviceIsConnectDisconnectButton_->setBackgroundColor(named("color-main-button-bg-hover"), State::hover);
    deviceIsConnectDisconnectButton_->setBackgroundColor(named("color-main-button-bg-click"), State::active);
    deviceIsConnectDisconnectButton_->setButtonFont(appFont(13));
    deviceIsConnectDisconnectButton_->setTitleEdgeInset(Ruvane::EdgeInsets{0, 20, 0, 20});
    deviceIsConnectDisconnectButton_->addTarget(this, &NowDeviceDesktopView::showControlWindow);

    // Must stay last: it touches the cell, the wallpaper, the overlay parts, the label and the
    // wake button, which all have to exist. No device is set yet, so wake support counts as absent
    // here.
    updateDeviceStatus(DeviceLocalStatus::online);
}

// Places every part from the card's present size and is also called directly when a tip's text or
// the strip's picture changes. The picture keeps its fixed size and is centred: a card 800 wide
// leaves 720 for the content and puts the 600-wide picture at x = 60. With only 500 for the
// content, x becomes -50 and both sides are cropped equally.
void NowDeviceDesktopView::layoutSubviews() {
    const int contentWidth = std::max(0, width() - int(2 * kSideInset));
    contentView_->setGeometry(int(kSideInset), 0, contentWidth, height());
    const int pictureWidth = int(wallPaperSize_.width());
    const int pictureHeight = int(wallPaperSize_.height());
    const int pictureLeft = (contentWidth - pictureWidth) / 2;
    wallpaper_->setGeometry(pictureLeft, 0, pictureWidth, pictureHeight);

    // At the card height of 292 the strip starts at 240, just where the hover area ends. The
    // picture is 282 high and so reaches 42 pixels down behind the strip, which gives the strip
    // something to blur.
    const int stripTop = height() - int(kStripHeight);
    const QRect strip(0, stripTop, contentWidth, int(kStripHeight));
    wallpaperBottomMask1_->setGeometry(strip);
    wallpaperBottomMask2_->setGeometry(strip);
    bottomStackView_->setGeometry(strip);
    // The height is held at zero or more, because a card lower than the strip makes `stripTop`
    // negative.
    controlledMask_->setGeometry(pictureLeft, 0, pictureWidth, std::max(0, stripTop));
    gradientBackgroundView_->setGeometry(0, stripTop - kGradientHeight, contentWidth, kGradientHeight);
    // Halving rounds down, and the second cell is placed from the right edge, so an odd width
    // leaves one free column in the middle. For 721 the cells cover 0 to 359 and 361 to 720, and
    // the separator lands on column 360.
    const int half = contentWidth / 2;
    fileTransferButton_->setGeometry(0, 0, half, strip.height());
    moreButton_->setGeometry(contentWidth - half, 0, half, strip.height());
    separator_->setGeometry((contentWidth - 1) / 2, (strip.height() - 20) / 2, 1, 20);

    const int hoverHeight = int(kHoverHeight);
    hoverView_->setGeometry(0, 0, contentWidth, hoverHeight);
    const QRect wake((contentWidth - kWakeButtonSide) / 2, (hoverHeight - kWakeButtonSide) / 2, kWakeButtonSide,
                     kWakeButtonSide);
    wakeOnLanButton_->setGeometry(wake);
    const QString tips = wakeOnLanTipsLabel_->label()->stringValue();
    // The width follows the current text plus 20 pixels of room, up to the maximum, so a change of
    // text needs a new layout. `bottom()` of a `QRect` is its last row inside: the wake button
    // spans 76 to 163, and the added 1 puts the tip at 164, touching it without overlap.
    const int tipsWidth = std::min(
        kTipsMaxWidth,
        int(std::ceil(QFontMetricsF(wakeOnLanTipsLabel_->label()->effectiveFont()).horizontalAdvance(tips))) + 16 + 4);
    wakeOnLanTipsLabel_->setGeometry((contentWidth - tipsWidth) / 2, wake.bottom() + 1, tipsWidth, kTipsHeight);

    const int labelWidth = enterDesktopLabel_->naturalWidth();
    const int labelHeight = int(NowDeviceWallpaperEnterDesktopLabel::kHeight);
    // The arrow moves 10 further right under the pointer; the label keeps the room for it.
    enterDesktopLabel_->setGeometry((contentWidth - labelWidth) / 2,
                                    hoverHeight - int(kEnterDesktopBottom) - labelHeight, labelWidth + 10, labelHeight);

    const QSize icon = connectedIcon_->sizeHint();
    connectedIcon_->setGeometry((contentWidth - icon.width()) / 2, 42, icon.width(), icon.height());
    const QSize label = connectedLabel_->sizeHint();
    const int labelTop = 42 + icon.height() + 4;
    connectedLabel_->setGeometry((contentWidth - label.width()) / 2, labelTop, label.width(), label.height());
    const int buttonWidth =
        int(std::ceil(
            QFontMetricsF(appFont(13)).horizontalAdvance(text(Localizable::HomeView::ComputerCard::Show::window())))) +
        42;
    deviceIsConnectDisconnectButton_->setGeometry((contentWidth - buttonWidth) / 2, labelTop + label.height() + 20,
                                                  buttonWidth, 32);

    // The strip blurs only the wallpaper behind it; beside the wallpaper lies the plain background.
    wallpaperBottomMask1_->setBackdrop(stripBackground_, QRectF(pictureLeft, 0, pictureWidth, kStripHeight));
}

// A null device leaves the card as it was. While a new wallpaper loads, the previous picture stays
// up; `showPicture` runs when the loader answers, and an answer without an image brings the
// default picture.
void NowDeviceDesktopView::update(const std::shared_ptr<DeviceModel>& device) {
    if (!device)
        return;
    deviceInfo_ = device;
    // The picture opens this device's desktop: it is named by the device, as the sidebar names it.
    hoverView_->setAccessibleName(QString::fromStdString(device->alias));
    // The card's More is the device's own menu, not the window's.
    moreButton_->setAccessibleName(
        QStringLiteral("%1, %2").arg(moreButton_->titleLabel()->stringValue(), QString::fromStdString(device->alias)));
    const auto address = device->wallpaperURL();
    if (!address) {
        // Dropping the address also makes a load still pending for the previous device fail its
        // comparison, so it can't replace the default picture later.
        wallpaperAddress_.clear();
        showPicture(std::nullopt);
    } else {
        const std::string sized = Dravin::resized(*address, wallPaperSize_.width(), wallPaperSize_.height(),
                                                  Dravin::DravinContentMode::mode1, 95);
        // Set before the request starts, because the callback compares against it to tell whether
        // its picture is still wanted.
        wallpaperAddress_ = sized;
        QPointer<NowDeviceDesktopView> weak(this);
        RemoteImageLoader::shared().load(sized, [weak, sized](std::optional<QImage> image) {
            // A picture of a device the card no longer shows is dropped.
            if (!weak || weak->wallpaperAddress_ != sized)
                return;
            weak->showPicture(image);
        });
    }
    // Has to follow the assignment of `deviceInfo_`, from which it reads whether this device
    // supports waking.
    updateDeviceStatus(device->localStatus);
}

// Shows a picture in two steps. A cached set of sharp and blurred pictures is applied whole;
// otherwise the sharp one appears alone and the blurs follow from the background queue. A missing
// image and a null one both lead to the default picture.
void NowDeviceDesktopView::showPicture(const std::optional<QImage>& loaded) {
    showsDefaultWallpaper_ = !loaded || loaded->isNull();
    // Converted once, so the cache knows the default picture again.
    static const QImage defaultPicture = assetImage(QStringLiteral("bg")).toImage();
    const QImage& source = showsDefaultWallpaper_ ? defaultPicture : *loaded;
    // A loaded picture was asked for at the screen's scale.
    const qreal ratio =
        showsDefaultWallpaper_ ? defaultPicture.devicePixelRatio() : std::max(1.0, Dravin::mainScreenScale());
    // Counted before the cache is asked, so a cache hit also outdates blurs still being made for
    // an earlier picture. If picture A took number 1 and B number 2, A's blurs return with 1,
    // differ from the current 2 and aren't applied.
    const std::uint64_t generation = ++pictureGeneration_;
    if (const auto* known = NowDeviceWallpaperPictures::cached(source.cacheKey(), wallPaperSize_, ratio)) {
        applyPictures(*known);
        return;
    }
    const QImage sharp = NowDeviceWallpaperPictures::covering(source, wallPaperSize_, ratio);
    // The blurred copy and the strip are passed empty on purpose: this clears those of the
    // previous picture, which would otherwise show beneath the new one.
    applyPictures({sharp, std::nullopt, QImage()});
    QPointer<NowDeviceDesktopView> weak(this);
    // The blurs of a large wallpaper take far longer than a frame.
    DispatchQueue::global().async([weak, generation, sharp, key = source.cacheKey(), size = wallPaperSize_, ratio] {
        // Works on its own captured image and touches no widget, since widgets belong to the main
        // thread. The weak pointer is merely carried along here and tested after the return to the
        // main queue.
        auto pictures = NowDeviceWallpaperPictures::withBlurs(sharp, kHoverHeight, kStripHeight);
        DispatchQueue::main().async([weak, generation, key, size, ratio, pictures = std::move(pictures)] {
            NowDeviceWallpaperPictures::remember(key, size, ratio, pictures);
            // Blurs of a picture the card no longer shows are kept for later and not shown.
            if (weak && weak->pictureGeneration_ == generation)
                weak->applyPictures(pictures);
        });
    });
}

// Runs twice for a picture that wasn't cached, first without blurs and then with them.
void NowDeviceDesktopView::applyPictures(const NowDeviceWallpaperPictures& pictures) {
    wallpaper_->setPictures(pictures.sharp, pictures.blurred);
    stripBackground_ = pictures.strip;
    // The layout is what hands `stripBackground_` to the strip's mask; without this call the old
    // backdrop would remain.
    layoutSubviews();
}

// Applies a status to all parts at once. The status is stored first because `openDesktop` and
// `runHoverAnimation` decide by it later.
void NowDeviceDesktopView::updateDeviceStatus(DeviceLocalStatus status) {
    deviceStatus_ = status;
    // The cell reads this field when it is told to refresh, so the two lines must keep their
    // order.
    fileTransferButton_->deviceStatus = status;
    fileTransferButton_->updateDeviceStatus();
    // Support that the device doesn't report counts as no support.
    const bool supportsWakeOnLan = deviceInfo_ && deviceInfo_->supportWOL.value_or(false);
    const auto look = NowDeviceDesktopLooks::statusLook(status, supportsWakeOnLan, currentState_);
    // A hover under way on a device that stays enterable ends where this puts the blurred copy anyway.
    if (look.resetsZoom) {
        // The animation is stopped before the zoom is reset, so that it can't go on changing the
        // value just set.
        wallpaper_->stopAnimation();
        wallpaper_->setZoom(1);
    }
    // Without a value the picture keeps its present opacity, whereas the blur's opacity is set for
    // every status.
    if (look.wallpaperOpacity)
        wallpaper_->setPictureOpacity(*look.wallpaperOpacity);
    wallpaper_->setBlurOpacity(look.blurOpacity);
    for (QWidget* part : std::initializer_list<QWidget*>{controlledMask_, connectedIcon_, connectedLabel_,
                                                         deviceIsConnectDisconnectButton_})
        part->setVisible(look.controlledShown);
    enterDesktopLabel_->setVisible(look.enterDesktopShown);
    wakeOnLanButton_->setVisible(look.wakeButtonShown);
}

bool NowDeviceDesktopView::controlledOverlayShown() const {
    // Asks for the hidden flag rather than `isVisible`, which is also false while a parent isn't
    // on screen. The mask can stand for the whole overlay because its four parts are shown and
    // hidden together.
    return !controlledMask_->isHidden();
}

// `countdownLook` turns the value into separate instructions. Tip text and button text are
// optional and stay as they are when absent; the tip's visibility is set on every call.
void NowDeviceDesktopView::setWakeOnLanCountdownText(const std::string& value) {
    wakeOnLanCountdownText_ = value;
    const auto look = NowDeviceDesktopLooks::countdownLook(value);
    if (look.tipsText) {
        wakeOnLanTipsLabel_->setText(text(*look.tipsText));
        // The tip is sized to its text and centred, so new text needs a new layout.
        layoutSubviews();
    }
    if (look.bootingFollows) {
        // The card may be destroyed during the delay of two seconds, so the callback checks for it
        // first.
        QPointer<NowDeviceDesktopView> weak(this);
        DispatchQueue::main().asyncAfter(kBootingDelay, [weak] {
            if (!weak)
                return;
            weak->wakeOnLanTipsLabel_->setText(text(Localizable::NowDevice::WakeOnLan::booting()));
            weak->layoutSubviews();
        });
    }
    if (look.buttonText)
        wakeOnLanButton_->setCountdownText(*look.buttonText);
    wakeOnLanTipsLabel_->setVisible(look.tipsShown);
}

void NowDeviceDesktopView::showControlWindow() {
    // Locking the weak pointer keeps the page alive for the length of the call.
    if (auto page = delegate.lock())
        page->showControlledWindow();
}

void NowDeviceDesktopView::wakeOnLanDevice() {
    if (auto page = delegate.lock())
        page->wakeOnLanCurrentDevice();
}

// `point` is in the card's coordinates, while the hover area starts 40 pixels in. A point at (30,
// 100) maps to x = -10 and is outside, and so is one at y = 250, which lies on the strip.
bool NowDeviceDesktopView::inHoverView(QPointF point) const {
    return hoverView_->rect().contains(hoverView_->mapFrom(this, point.toPoint()));
}

// Hover and focus events are only observed and then passed on to the base class. An activation key
// is the exception: returning true ends its handling here, so nothing else reacts to the same
// press.
bool NowDeviceDesktopView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hoverView_) {
        if (event->type() == QEvent::Enter) {
            const auto* enter = static_cast<QEnterEvent*>(event);
            currentState_ = hoverView_->rect().contains(enter->position().toPoint()) ? CustomViewState::hover
                                                                                     : CustomViewState::normal;
            scheduleHoverAnimation();
        } else if (event->type() == QEvent::Leave) {
            currentState_ = CustomViewState::normal;
            scheduleHoverAnimation();
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The keyboard's focus shows what the pointer's hover shows: the picture zooms and offers the desktop.
            currentState_ = event->type() == QEvent::FocusIn ? CustomViewState::hover : CustomViewState::normal;
            scheduleHoverAnimation();
        } else if (event->type() == QEvent::KeyPress && Ruvane::isActivationKey(*static_cast<QKeyEvent*>(event))) {
            openDesktop();
            return true;
        }
    }
    return BaseView::eventFilter(watched, event);
}

void NowDeviceDesktopView::mousePressEvent(QMouseEvent* event) {
    // Taken so the release comes here; the wake button, the connected-state button and the cells take their own.
    event->accept();
}

// Qt sends the release to the widget that took the press, even if the pointer has moved away. The
// position is therefore tested again: letting go outside the picture cancels the click and returns
// to the normal look.
void NowDeviceDesktopView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (!inHoverView(event->position())) {
        currentState_ = CustomViewState::normal;
        scheduleHoverAnimation();
        return;
    }
    currentState_ = CustomViewState::hover;
    scheduleHoverAnimation();
    openDesktop();
}

// Shared by mouse and keyboard, so both obey the same check of the device's status.
void NowDeviceDesktopView::openDesktop() {
    if (!NowDeviceDesktopLooks::pictureOpensDesktop(deviceStatus_))
        return;
    if (auto page = delegate.lock())
        page->joinRoom();
}

// Pending calls aren't cancelled; each reads `currentState_` when it fires. If the pointer enters
// at 0 s and leaves at 0.05 s, the calls at 0.1 s and 0.15 s both find the normal state, and the
// picture never zooms for a pointer just passing over.
void NowDeviceDesktopView::scheduleHoverAnimation() {
    QPointer<NowDeviceDesktopView> weak(this);
    DispatchQueue::main().asyncAfter(kHoverDelay, [weak] {
        if (weak)
            weak->runHoverAnimation();
    });
}

void NowDeviceDesktopView::runHoverAnimation() {
    // No look means that this status has no hover effect, and the picture stays untouched.
    const auto look = NowDeviceDesktopLooks::hoverLook(currentState_, deviceStatus_);
    if (!look)
        return;
    // Stays empty when the pointer is over a picture whose look doesn't zoom; then no zoom target
    // is passed and just the blur gets one. Leaving always aims at 1, whatever the zoom was.
    std::optional<double> zoom;
    if (currentState_ == CustomViewState::hover) {
        if (look->zoomed) {
            zoom = kZoom;
            enterDesktopLabel_->showHoverState();
        }
    } else {
        zoom = 1;
        enterDesktopLabel_->showNormalState();
    }
    wallpaper_->animate(kHoverDuration, zoom, look->blurOpacity);
}
