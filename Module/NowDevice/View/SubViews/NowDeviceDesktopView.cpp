#include "Module/NowDevice/View/SubViews/NowDeviceDesktopView.h"

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Dravin/ImageURL.h"
#include "Extension/AppFont.h"
#include "Extension/ImageHelpers.h"
#include "Module/NowDevice/View/NowDeviceCellDelegate.h"
#include "Module/NowDevice/View/SubViews/NowDeviceGradientView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceWallpaperPictureView.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanButton.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanTipsLabel.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallpaperEnterDesktopLabel.h"
#include "Module/NowDevice/ViewModel/NowDeviceDesktopLooks.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetCatalog.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/TextField.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <list>

namespace {

constexpr int kWakeButtonSide = 88;
constexpr int kTipsHeight = 20;
constexpr int kTipsMaxWidth = 200;
constexpr int kGradientHeight = 113;
constexpr double kEnterDesktopBottom = 26;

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

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

NowDeviceDesktopView::NowDeviceDesktopView(QWidget* parent) : BaseView(parent) {
    setupViews();
}

NowDeviceDesktopView::~NowDeviceDesktopView() = default;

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
    wallpaperBottomMask2_->setGradient({white(0.8), white(0), white(0), white(0.8)}, QPointF(0, 0.5), QPointF(1, 0.5),
                                       {0, 0.03, 0.97, 1});

    controlledMask_ = new BaseView(contentView_);
    controlledMask_->setLayerBackgroundColor(named("Black_30"));
    controlledMask_->setAttribute(Qt::WA_TransparentForMouseEvents);
    controlledMask_->hide();

    gradientBackgroundView_ = new NowDeviceGradientView(contentView_);
    gradientBackgroundView_->setGradient({black(0), black(0.25)}, QPointF(0.5, 1), QPointF(0.5, 0));

    bottomStackView_ = new BaseView(contentView_);
    bottomStackView_->setWantsLayer(true);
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
    hoverView_->installEventFilter(this);

    wakeOnLanButton_ = new NowDeviceWakeOnLanButton(hoverView_);
    wakeOnLanButton_->hide();
    wakeOnLanButton_->mouseDown = [weak] {
        if (weak)
            weak->wakeOnLanDevice();
    };
    wakeOnLanTipsLabel_ = new NowDeviceWakeOnLanTipsLabel(hoverView_);
    wakeOnLanTipsLabel_->label()->setStringValue(text(Localizable::NowDevice::WakeOnLan::booting()));
    wakeOnLanTipsLabel_->hide();

    enterDesktopLabel_ = new NowDeviceWallpaperEnterDesktopLabel(hoverView_);
    enterDesktopLabel_->hide();

    connectedIcon_ = new Ruvane::ImageView(assetImage(QStringLiteral("icon_wallpaper_controlled")), hoverView_);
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

    updateDeviceStatus(DeviceLocalStatus::online);
}

void NowDeviceDesktopView::layoutSubviews() {
    const int contentWidth = std::max(0, width() - int(2 * kSideInset));
    contentView_->setGeometry(int(kSideInset), 0, contentWidth, height());
    const int pictureWidth = int(wallPaperSize_.width());
    const int pictureHeight = int(wallPaperSize_.height());
    const int pictureLeft = (contentWidth - pictureWidth) / 2;
    wallpaper_->setGeometry(pictureLeft, 0, pictureWidth, pictureHeight);

    const int stripTop = height() - int(kStripHeight);
    const QRect strip(0, stripTop, contentWidth, int(kStripHeight));
    wallpaperBottomMask1_->setGeometry(strip);
    wallpaperBottomMask2_->setGeometry(strip);
    bottomStackView_->setGeometry(strip);
    controlledMask_->setGeometry(pictureLeft, 0, pictureWidth, std::max(0, stripTop));
    gradientBackgroundView_->setGeometry(0, stripTop - kGradientHeight, contentWidth, kGradientHeight);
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

    if (!wallpaper_->picture().isNull()) {
        stripBackground_ = stripImage(wallpaper_->picture(), wallPaperSize_, contentWidth);
        wallpaperBottomMask1_->setBackdrop(stripBackground_);
    }
}

void NowDeviceDesktopView::update(const std::shared_ptr<DeviceModel>& device) {
    if (!device)
        return;
    deviceInfo_ = device;
    const auto address = device->wallpaperURL();
    if (!address) {
        wallpaperAddress_.clear();
        showPicture(std::nullopt);
    } else {
        const std::string sized = Dravin::resized(*address, wallPaperSize_.width(), wallPaperSize_.height(),
                                                  Dravin::DravinContentMode::mode1, 95);
        wallpaperAddress_ = sized;
        QPointer<NowDeviceDesktopView> weak(this);
        RemoteImageLoader::shared().load(sized, [weak, sized](std::optional<QImage> image) {
            // A picture of a device the card no longer shows is dropped.
            if (!weak || weak->wallpaperAddress_ != sized)
                return;
            weak->showPicture(image);
        });
    }
    updateDeviceStatus(device->localStatus);
}

void NowDeviceDesktopView::showPicture(const std::optional<QImage>& loaded) {
    showsDefaultWallpaper_ = !loaded || loaded->isNull();
    // Converted once, so the cache knows the default picture again.
    static const QImage defaultPicture = assetImage(QStringLiteral("bg")).toImage();
    // A loaded picture was asked for at the screen's scale.
    const Pictures& pictures = showsDefaultWallpaper_
                                   ? preparePictures(defaultPicture, wallPaperSize_, defaultPicture.devicePixelRatio())
                                   : preparePictures(*loaded, wallPaperSize_, std::max(1.0, Dravin::mainScreenScale()));
    wallpaper_->setPictures(pictures.sharp, pictures.blurred);
    layoutSubviews();
}

void NowDeviceDesktopView::updateDeviceStatus(DeviceLocalStatus status) {
    deviceStatus_ = status;
    fileTransferButton_->deviceStatus = status;
    fileTransferButton_->updateDeviceStatus();
    const bool supportsWakeOnLan = deviceInfo_ && deviceInfo_->supportWOL.value_or(false);
    const auto look = NowDeviceDesktopLooks::statusLook(status, supportsWakeOnLan, currentState_);
    wallpaper_->stopAnimation();
    if (look.wallpaperOpacity)
        wallpaper_->setPictureOpacity(*look.wallpaperOpacity);
    wallpaper_->setBlurOpacity(look.blurOpacity);
    if (look.resetsZoom)
        wallpaper_->setZoom(1);
    for (QWidget* part : std::initializer_list<QWidget*>{controlledMask_, connectedIcon_, connectedLabel_,
                                                         deviceIsConnectDisconnectButton_})
        part->setVisible(look.controlledShown);
    enterDesktopLabel_->setVisible(look.enterDesktopShown);
    wakeOnLanButton_->setVisible(look.wakeButtonShown);
}

bool NowDeviceDesktopView::controlledOverlayShown() const {
    return !controlledMask_->isHidden();
}

void NowDeviceDesktopView::setWakeOnLanCountdownText(const std::string& value) {
    wakeOnLanCountdownText_ = value;
    const auto look = NowDeviceDesktopLooks::countdownLook(value);
    if (look.tipsText) {
        wakeOnLanTipsLabel_->label()->setStringValue(text(*look.tipsText));
        layoutSubviews();
    }
    if (look.bootingFollows) {
        QPointer<NowDeviceDesktopView> weak(this);
        DispatchQueue::main().asyncAfter(kBootingDelay, [weak] {
            if (!weak)
                return;
            weak->wakeOnLanTipsLabel_->label()->setStringValue(text(Localizable::NowDevice::WakeOnLan::booting()));
            weak->layoutSubviews();
        });
    }
    if (look.buttonText)
        wakeOnLanButton_->setCountdownText(*look.buttonText);
    wakeOnLanTipsLabel_->setVisible(look.tipsShown);
}

void NowDeviceDesktopView::showControlWindow() {
    if (auto page = delegate.lock())
        page->showControlledWindow();
}

void NowDeviceDesktopView::wakeOnLanDevice() {
    if (auto page = delegate.lock())
        page->wakeOnLanCurrentDevice();
}

bool NowDeviceDesktopView::inHoverView(QPointF point) const {
    return hoverView_->rect().contains(hoverView_->mapFrom(this, point.toPoint()));
}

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
        }
    }
    return BaseView::eventFilter(watched, event);
}

void NowDeviceDesktopView::mousePressEvent(QMouseEvent* event) {
    // Taken so the release comes here; the wake button, the connected-state button and the cells take their own.
    event->accept();
}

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
    if (!NowDeviceDesktopLooks::pictureOpensDesktop(deviceStatus_))
        return;
    if (auto page = delegate.lock())
        page->joinRoom();
}

void NowDeviceDesktopView::scheduleHoverAnimation() {
    QPointer<NowDeviceDesktopView> weak(this);
    DispatchQueue::main().asyncAfter(kHoverDelay, [weak] {
        if (weak)
            weak->runHoverAnimation();
    });
}

void NowDeviceDesktopView::runHoverAnimation() {
    const auto look = NowDeviceDesktopLooks::hoverLook(currentState_, deviceStatus_);
    if (!look)
        return;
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

namespace {

// The few last results, newest first; a card shows one device at a time and users switch among a handful.
template <class Value> class RecentResults {
public:
    struct Key {
        qint64 image;
        int width;
        int height;
        qreal ratio;
        friend bool operator==(const Key&, const Key&) = default;
    };

    const Value* find(const Key& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return &entries_.front().second;
            }
        }
        return nullptr;
    }
    const Value& insert(const Key& key, Value value) {
        entries_.emplace_front(key, std::move(value));
        if (entries_.size() > kKept)
            entries_.pop_back();
        return entries_.front().second;
    }

private:
    static constexpr size_t kKept = 6;
    std::list<std::pair<Key, Value>> entries_;
};

RecentResults<NowDeviceDesktopView::Pictures>& pictureCache() {
    static RecentResults<NowDeviceDesktopView::Pictures> cache;
    return cache;
}

RecentResults<QImage>& stripCache() {
    static RecentResults<QImage> cache;
    return cache;
}

// Colour controls at a saturation: each pixel moved from its luma grey towards (or past) its colour.
QImage saturated(const QImage& source, double saturation) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = row[x];
            const double luma = 0.2125 * qRed(pixel) + 0.7154 * qGreen(pixel) + 0.0721 * qBlue(pixel);
            auto channel = [&](int value) {
                return std::clamp(int(std::lround(luma + (value - luma) * saturation)), 0, qAlpha(pixel));
            };
            row[x] = qRgba(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)), qAlpha(pixel));
        }
    }
    return image;
}

} // namespace

const NowDeviceDesktopView::Pictures& NowDeviceDesktopView::preparePictures(const QImage& source, QSizeF wallPaperSize,
                                                                            qreal ratio) {
    const RecentResults<Pictures>::Key key{source.cacheKey(), int(wallPaperSize.width()), int(wallPaperSize.height()),
                                           ratio};
    if (const Pictures* known = pictureCache().find(key))
        return *known;
    QImage scaled = source;
    scaled.setDevicePixelRatio(ratio);
    Pictures pictures;
    pictures.sharp = aspectFilled(scaled, wallPaperSize);
    pictures.blurred = blurred(pictures.sharp, true, NowDeviceWallpaperPictureView::kBlurRadius, 0);
    return pictureCache().insert(key, std::move(pictures));
}

QImage NowDeviceDesktopView::stripImage(const QImage& wallpaper, QSizeF wallPaperSize, double contentWidth) {
    const RecentResults<QImage>::Key key{wallpaper.cacheKey(), int(contentWidth), int(kStripHeight),
                                         wallpaper.devicePixelRatio()};
    if (const QImage* known = stripCache().find(key))
        return *known;
    // What lies behind the strip: the wallpaper's bottom rows, centred as the card places it.
    const qreal ratio = wallpaper.devicePixelRatio();
    QImage behind(QSize(int(std::ceil(contentWidth * ratio)), int(std::ceil(kStripHeight * ratio))),
                  QImage::Format_ARGB32_Premultiplied);
    behind.setDevicePixelRatio(ratio);
    behind.fill(Qt::transparent);
    {
        QPainter painter(&behind);
        painter.drawImage(QPointF((contentWidth - wallPaperSize.width()) / 2, -kHoverHeight), wallpaper);
    }
    const auto strip = blurred(saturated(behind, kStripSaturation), true, kStripBlurRadius, 0);
    return stripCache().insert(key, strip.value_or(QImage()));
}
