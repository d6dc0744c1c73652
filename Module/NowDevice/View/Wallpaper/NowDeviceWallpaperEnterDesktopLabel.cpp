#include "Module/NowDevice/View/Wallpaper/NowDeviceWallpaperEnterDesktopLabel.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/NowDevice/ViewModel/NowDeviceDesktopLooks.h"
#include "Resources/AssetCatalog.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"

#include <QPointer>
#include <cmath>

namespace {

constexpr int kArrowSide = 20;

} // namespace

NowDeviceWallpaperEnterDesktopLabel::NowDeviceWallpaperEnterDesktopLabel(QWidget* parent) : Ruvane::View(parent) {
    titleLabel_ = new CustomLabel(this);
    titleLabel_->setTextFont(appFont(17));
    // It sits on the wallpaper, not on a surface of ours: light, under its shadow.
    titleLabel_->setTextColor(AssetCatalog::shared().color("White").value_or(QColor(Qt::white)));
    titleLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setStringValue(QString::fromStdString(Localizable::Home::Device::enterTheDesktop()));
    titleLabel_->setShadow(Ruvane::Shadow{QColor(0, 0, 0, 77), QPointF(0, 1), 4});
    deviceOnlineArrow_ = new Ruvane::ImageView(assetImage(QStringLiteral("icon_arrow_right_18")), this);
    const auto rest = NowDeviceDesktopLooks::enterDesktopLayout(false);
    titleLift_ = rest.titleLift;
    arrowGap_ = rest.arrowGap;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

int NowDeviceWallpaperEnterDesktopLabel::naturalWidth() const {
    const int title = int(std::ceil(titleLabel_->sizeHint().width()));
    return title + int(NowDeviceDesktopLooks::enterDesktopLayout(false).arrowGap) + kArrowSide;
}

QSize NowDeviceWallpaperEnterDesktopLabel::sizeHint() const {
    return {naturalWidth(), int(kHeight)};
}

void NowDeviceWallpaperEnterDesktopLabel::layoutSubviews() {
    const QSize title = titleLabel_->sizeHint();
    const int titleTop = int(std::lround(height() - title.height() - titleLift_));
    titleLabel_->setGeometry(0, titleTop, title.width(), title.height());
    deviceOnlineArrow_->setGeometry(int(std::lround(title.width() + arrowGap_)),
                                    titleTop + (title.height() - kArrowSide) / 2, kArrowSide, kArrowSide);
}

void NowDeviceWallpaperEnterDesktopLabel::showHoverState() {
    moveTo(true);
}

void NowDeviceWallpaperEnterDesktopLabel::showNormalState() {
    moveTo(false);
}

void NowDeviceWallpaperEnterDesktopLabel::moveTo(bool hovered) {
    hovered_ = hovered;
    const auto target = NowDeviceDesktopLooks::enterDesktopLayout(hovered);
    const double fromLift = titleLift_;
    const double fromGap = arrowGap_;
    if (moving_)
        moving_->cancel();
    QPointer<NowDeviceWallpaperEnterDesktopLabel> weak(this);
    moving_ = Ruvane::Animation::run(kAnimationDuration, Ruvane::Timing::standard, {[=](double t) {
                                         if (!weak)
                                             return;
                                         weak->titleLift_ = Ruvane::lerp(fromLift, target.titleLift, t);
                                         weak->arrowGap_ = Ruvane::lerp(fromGap, target.arrowGap, t);
                                         weak->layoutSubviews();
                                     }});
}
