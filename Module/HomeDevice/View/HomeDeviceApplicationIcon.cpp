#include "Module/HomeDevice/View/HomeDeviceApplicationIcon.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Extension/ImageHelpers.h"
#include "Module/HomeDevice/View/HomeDeviceGradientView.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"

#include <QPointer>

namespace {

constexpr double kCellWidth = 212;
constexpr double kCellHeight = 100;

} // namespace

HomeDeviceApplicationIcon::HomeDeviceApplicationIcon(QWidget* parent) : BaseView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    wallpaper_ = new Ruvane::ImageView(this);
    iconView_ = new Ruvane::View(this);
    iconBlur_ = new Ruvane::ImageView(iconView_);
    // The 300-pt blur shows at its own size, centred: only its middle falls inside the shortcut.
    iconBlur_->setImageScaling(Ruvane::ImageScaling::none);
    iconAlpha_ = new Ruvane::View(iconView_);
    iconAlpha_->setLayerBackgroundColor(homeDeviceColor("color-home-device-app-cover-mask"));
    iconHalo_ = new Ruvane::ImageView(assetImage(QStringLiteral("home_device_app_halo")), iconView_);
    icon_ = new Ruvane::ImageView(iconView_);
    icon_->setImageScaling(Ruvane::ImageScaling::proportionallyUpOrDown);
}

void HomeDeviceApplicationIcon::layoutSubviews() {
    const QRect bounds = rect();
    wallpaper_->setGeometry(bounds);
    iconView_->setGeometry(bounds);
    iconBlur_->setGeometry(bounds);
    iconAlpha_->setGeometry(bounds);
    iconHalo_->setGeometry(bounds);
    icon_->setGeometry((bounds.width() - 60) / 2, (bounds.height() - 60) / 2, 60, 60);
}

void HomeDeviceApplicationIcon::setIconBlur(const QImage& picture) {
    const std::uint64_t generation = generation_;
    QPointer<HomeDeviceApplicationIcon> weak(this);
    DispatchQueue::global().async([weak, generation, picture] {
        auto blurredIcon =
            blurred(resizedToFit(picture, QSizeF(kIconBlurSide, kIconBlurSide)), false, kIconBlurRadius, 0);
        if (!blurredIcon)
            return;
        DispatchQueue::main().async([weak, generation, blurredIcon = std::move(*blurredIcon)] {
            if (weak && weak->generation_ == generation)
                weak->iconBlur_->setImage(QPixmap::fromImage(blurredIcon));
        });
    });
}

void HomeDeviceApplicationIcon::showIconPicture(const QImage& picture) {
    setIconBlur(picture);
    icon_->setImage(QPixmap::fromImage(picture));
}

void HomeDeviceApplicationIcon::showDefaultIcon() {
    wallpaper_->hide();
    iconView_->show();
    const QPixmap image = assetImage(QStringLiteral("home_device_app_default_icon"));
    setIconBlur(image.toImage());
    icon_->setImage(image);
    isDefault_ = true;
}

void HomeDeviceApplicationIcon::update(const std::shared_ptr<ApplicationItemModel>& appModel) {
    ++generation_;
    appModel_ = appModel;
    isDefault_ = false;
    iconView_->hide();
    iconBlur_->setImage(QPixmap());
    icon_->setImage(QPixmap());
    wallpaper_->hide();
    wallpaper_->setImage(QPixmap());
    if (!appModel_ || appModel_->isLocalData) {
        wallpaper_->show();
        return;
    }
    QPointer<HomeDeviceApplicationIcon> weak(this);
    const std::weak_ptr<ApplicationItemModel> shown = appModel_;
    // A completion for an application this view no longer shows changes nothing.
    auto stillShown = [weak, shown] { return weak && !shown.expired() && weak->appModel_ == shown.lock(); };
    if (auto cover = appModel_->coverURL()) {
        wallpaper_->show();
        RemoteImageLoader::shared().load(*cover, [weak, stillShown](std::optional<QImage> image) {
            if (!stillShown())
                return;
            if (!image) {
                weak->wallpaper_->hide();
                weak->wallpaper_->setImage(QPixmap());
                weak->showDefaultIcon();
                return;
            }
            weak->wallpaper_->setImage(QPixmap::fromImage(resizedToFit(*image, QSizeF(kCellWidth, kCellHeight))));
        });
        return;
    }
    if (auto address = appModel_->iconURL()) {
        iconView_->show();
        RemoteImageLoader::shared().load(*address, [weak, stillShown](std::optional<QImage> image) {
            if (!stillShown())
                return;
            if (!image) {
                weak->showDefaultIcon();
                return;
            }
            weak->showIconPicture(*image);
        });
        return;
    }
    showDefaultIcon();
}

HomeDeviceApplicationIcon::Shows HomeDeviceApplicationIcon::shows() const {
    if (!wallpaper_->isHidden())
        return wallpaper_->image().isNull() ? Shows::nothing : Shows::cover;
    if (iconView_->isHidden())
        return Shows::nothing;
    return isDefault_ ? Shows::defaultIcon : Shows::icon;
}

const QPixmap& HomeDeviceApplicationIcon::coverImage() const {
    return wallpaper_->image();
}

const QPixmap& HomeDeviceApplicationIcon::iconImage() const {
    return icon_->image();
}

const QPixmap& HomeDeviceApplicationIcon::iconBlurImage() const {
    return iconBlur_->image();
}
