/*
 * Shows one of two layer sets: the cover in wallpaper_, or iconView_ with the icon over its
 * blurred copy. update clears both, then asks for the cover if there is one and for the icon
 * otherwise. Answers come back later, so loads are matched by shownAddress_ and blurs by
 * generation_, and a tile that has moved on to another application ignores them. The blur is
 * computed on a background queue and put in place on the main one.
 */
#include "Module/ApplicationList/View/ApplicationReplaceCellIcon.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Extension/ImageHelpers.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/ImageView.h"

#include <QPointer>

namespace {

const QString kDefaultIcon = QStringLiteral("home_device_app_default_icon");

// The blurred enlargement is drawn at its own size, centred and cut to the tile.
QImage centreCut(const QImage& image, QSizeF size) {
    // The size is in logical units and the image in pixels, so the ratio converts between them. At
    // ratio 1, cutting 156 x 72 from 260 x 260 starts at x = 52 and y = 94.
    const qreal ratio = image.devicePixelRatio();
    const QSize pixels((size * ratio).toSize());
    const QRect cut((image.width() - pixels.width()) / 2, (image.height() - pixels.height()) / 2, pixels.width(),
                    pixels.height());
    // An image smaller than the tile gives a negative offset; the intersection keeps the cut
    // inside the image, where copy would otherwise fill the rest with blank pixels. A height of 60
    // against 72 starts at -6 and is trimmed to the full 60.
    QImage result = image.copy(cut.intersected(image.rect()));
    result.setDevicePixelRatio(ratio);
    return result;
}

} // namespace

ApplicationReplaceCellIcon::ApplicationReplaceCellIcon(QWidget* parent) : BaseView(parent) {
    setupViews();
}

void ApplicationReplaceCellIcon::setupViews() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Siblings made later lie on top in Qt, so this order is the stacking order: blur, veil, halo
    // and then the icon.
    wallpaper_ = new Ruvane::ImageView(this);
    iconView_ = new BaseView(this);
    iconView_->setLayerBackgroundColor(QColor(Qt::transparent));
    iconBlur_ = new Ruvane::ImageView(iconView_);
    iconAlpha_ = new BaseView(iconView_);
    iconAlpha_->setLayerBackgroundColor(Colors::color_home_device_app_cover_mask.color());
    iconHalo_ = new Ruvane::ImageView(assetImage(QStringLiteral("home_device_app_halo")), iconView_);
    icon_ = new Ruvane::ImageView(iconView_);
    resize(int(kWidth), int(kHeight));
}

void ApplicationReplaceCellIcon::layoutSubviews() {
    const QRect bounds = rect();
    wallpaper_->setGeometry(bounds);
    iconView_->setGeometry(bounds);
    iconBlur_->setGeometry(bounds);
    iconAlpha_->setGeometry(bounds);
    iconHalo_->setGeometry(bounds);
    const int side = int(kIconSide);
    // In a 156 x 72 tile the 52-point icon lands at x = 52 and y = 10.
    icon_->setGeometry((bounds.width() - side) / 2, (bounds.height() - side) / 2, side, side);
}

void ApplicationReplaceCellIcon::update(const std::shared_ptr<ApplicationItemModel>& application) {
    // Raised before anything else, so a blur still under way for the previous application no
    // longer matches.
    ++generation_;
    appModel_ = application;
    isDefault_ = false;
    shownAddress_.clear();
    iconView_->hide();
    iconBlur_->setImage(QPixmap());
    icon_->setImage(QPixmap());
    wallpaper_->hide();
    wallpaper_->setImage(QPixmap());
    QPointer<ApplicationReplaceCellIcon> weak(this);
    if (auto cover = appModel_ ? appModel_->coverURL() : std::nullopt) {
        wallpaper_->show();
        // Set before the load starts, since the callback compares against it and drops an answer
        // whose address differs.
        shownAddress_ = *cover;
        RemoteImageLoader::shared().load(*cover, [weak, requested = *cover](std::optional<QImage> image) {
            // A tile handed another application keeps what it shows now.
            if (!weak || weak->shownAddress_ != requested)
                return;
            // A cover that fails leaves the tile empty: the cover always wins over the icon.
            weak->wallpaper_->setImage(image ? QPixmap::fromImage(resizedToFit(*image, QSizeF(kWidth, kHeight)))
                                             : QPixmap());
        });
        return;
    }
    if (auto address = appModel_ ? appModel_->iconURL() : std::nullopt) {
        iconView_->show();
        shownAddress_ = *address;
        RemoteImageLoader::shared().load(*address, [weak, requested = *address](std::optional<QImage> image) {
            if (!weak || weak->shownAddress_ != requested)
                return;
            if (!image) {
                weak->showDefaultIcon();
                return;
            }
            weak->showIconPicture(*image);
        });
        return;
    }
    // With no application, or one with neither address, the empty wallpaper is shown and shows()
    // reports nothing.
    wallpaper_->show();
}

void ApplicationReplaceCellIcon::showIconPicture(const QImage& picture) {
    isDefault_ = false;
    setIconBlur(picture);
    icon_->setImage(QPixmap::fromImage(resizedToFit(picture, QSizeF(kIconSide, kIconSide))));
}

void ApplicationReplaceCellIcon::showDefaultIcon() {
    // shows() looks at the wallpaper first, so it has to be hidden for the default icon to be
    // reported.
    wallpaper_->hide();
    iconView_->show();
    const QPixmap image = assetImage(kDefaultIcon);
    setIconBlur(image.toImage());
    icon_->setImage(image);
    isDefault_ = true;
}

void ApplicationReplaceCellIcon::setIconBlur(const QImage& picture) {
    const std::uint64_t generation = generation_;
    // The worker only carries this pointer along; it is tested and followed on the main thread,
    // where widgets live.
    QPointer<ApplicationReplaceCellIcon> weak(this);
    // A blur of this size takes long enough to keep it off the main thread.
    DispatchQueue::global().async([weak, generation, picture] {
        auto blurredIcon = blurred(resizedToFit(picture, QSizeF(kBlurSide, kBlurSide)), false, kBlurRadius, 0);
        if (!blurredIcon)
            return;
        // The cut is made on the worker while the queue call is being built; the QPixmap is left
        // to the main thread.
        DispatchQueue::main().async([weak, generation, cut = centreCut(*blurredIcon, QSizeF(kWidth, kHeight))] {
            if (weak && weak->generation_ == generation)
                weak->iconBlur_->setImage(QPixmap::fromImage(cut));
        });
    });
}

ApplicationReplaceCellIcon::Shows ApplicationReplaceCellIcon::shows() const {
    // isHidden tells whether the layer itself was hidden, so the answer holds even while the
    // parent is not on screen. A cover still loading counts as nothing, whereas an icon still
    // loading already counts as icon.
    if (!wallpaper_->isHidden())
        return wallpaper_->image().isNull() ? Shows::nothing : Shows::cover;
    if (iconView_->isHidden())
        return Shows::nothing;
    return isDefault_ ? Shows::defaultIcon : Shows::icon;
}

const QPixmap& ApplicationReplaceCellIcon::wallpaperImage() const {
    return wallpaper_->image();
}

const QPixmap& ApplicationReplaceCellIcon::iconImage() const {
    return icon_->image();
}

const QPixmap& ApplicationReplaceCellIcon::iconBlurImage() const {
    return iconBlur_->image();
}
