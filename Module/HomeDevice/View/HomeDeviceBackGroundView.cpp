#include "Module/HomeDevice/View/HomeDeviceBackGroundView.h"

#include "Extension/ImageHelpers.h"
#include "Module/HomeDevice/View/HomeDeviceGradientView.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"

#include <QPointer>

HomeDeviceBackGroundView::HomeDeviceBackGroundView(QWidget* parent) : BaseView(parent) {
    colorBackgroud_ = new HomeDeviceGradientView(this);
    wallpaper_ = new Ruvane::ImageView(this);
    wallpaperMask_ = new Ruvane::View(this);
    wallpaperMask_->setLayerBackgroundColor(homeDeviceColor("color-home-device-wallpaper-mask", 0.85));
    detailMaskBack_ = new HomeDeviceGradientView(this);
    offLineIcon_ = new Ruvane::ImageView(assetImage(QStringLiteral("home_device_offline")), this);
    offLineIcon_->hide();
    for (QWidget* child : std::initializer_list<QWidget*>{wallpaper_, wallpaperMask_, offLineIcon_})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HomeDeviceBackGroundView::layoutSubviews() {
    const QRect bounds = rect();
    colorBackgroud_->setGeometry(bounds);
    colorBackgroud_->setGradient(
        {homeDeviceColor("color-home-device-bg-linear-top"), homeDeviceColor("color-home-device-bg-linear-bottom")});
    wallpaper_->setGeometry(bounds);
    wallpaperMask_->setGeometry(bounds);
    detailMaskBack_->setGeometry(0, bounds.height() - 424, bounds.width(), 424);
    detailMaskBack_->setGradient({homeDeviceColor("B500", 0), homeDeviceColor("B500"), homeDeviceColor("B500")},
                                 {0, 0.875, 1});
    const QSize icon = offLineIcon_->sizeHint();
    offLineIcon_->setGeometry(0, 22, icon.width(), icon.height());
}

void HomeDeviceBackGroundView::updateOfflineState() {
    const auto model = viewModel.lock();
    const DeviceModel* device = model ? model->deviceInfo.get() : nullptr;
    if (device && device->localStatus == DeviceLocalStatus::beConnect)
        return;
    if (!device || device->localStatus == DeviceLocalStatus::offline) {
        wallpaper_->setImage(QPixmap());
        wallpaper_->hide();
        offLineIcon_->show();
        return;
    }
    wallpaper_->show();
    offLineIcon_->hide();
}

void HomeDeviceBackGroundView::applyBlurredWallpaper(const std::optional<QImage>& picture) {
    if (!picture || picture->isNull())
        return;
    const std::uint64_t generation = ++generation_;
    QPointer<HomeDeviceBackGroundView> weak(this);
    // A blur of a large wallpaper takes far longer than a frame; it runs on a worker.
    DispatchQueue::global().async([weak, generation, picture = *picture, target = QSizeF(size())] {
        auto blurredPicture = blurred(picture, false, kBlurRadius, kBlurInset);
        if (!blurredPicture)
            return;
        QImage fitted = resizedToFit(*blurredPicture, target);
        DispatchQueue::main().async(
            [weak, generation, blurredPicture = std::move(*blurredPicture), fitted = std::move(fitted)] {
                if (!weak || weak->generation_ != generation)
                    return;
                weak->blurImage = blurredPicture;
                weak->wallpaper_->setImage(QPixmap::fromImage(fitted));
            });
    });
}

void HomeDeviceBackGroundView::clearWallpaper() {
    ++generation_;
    wallpaper_->setImage(QPixmap());
}

bool HomeDeviceBackGroundView::wallpaperShown() const {
    return !wallpaper_->isHidden();
}

bool HomeDeviceBackGroundView::offlineIconShown() const {
    return !offLineIcon_->isHidden();
}

const QPixmap& HomeDeviceBackGroundView::wallpaperImage() const {
    return wallpaper_->image();
}
