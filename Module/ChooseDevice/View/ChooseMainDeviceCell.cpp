#include "Module/ChooseDevice/View/ChooseMainDeviceCell.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/ChooseDevice/Model/ChooseMainDeviceCellModel.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceWallpaperView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/LayerEffect.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

QColor withAlpha(const char* asset, double alpha) {
    QColor color = ColorAsset::named(asset).color();
    color.setAlphaF(float(alpha));
    return color;
}

CustomLabel* label(QWidget* parent, const QFont& font) {
    auto* made = new CustomLabel(parent);
    made->setTextFont(font);
    made->setTextColor(Colors::color_common_text.color());
    made->setMaximumNumberOfLines(1);
    made->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    return made;
}

// The shade under the name: clear at its top, darkest at its bottom.
class NameShade final : public BaseView {
public:
    using BaseView::BaseView;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, withAlpha("color-choose-device-name-linear", 0));
        gradient.setColorAt(1, withAlpha("color-choose-device-name-linear", 0.27));
        painter.fillRect(rect(), gradient);
    }
};

// Offsets count y upwards: the hover shadow falls below the plate, lifting it.
Ruvane::Shadow shadow(bool hover) {
    return hover ? Ruvane::Shadow{Colors::color_choose_main_bg_shadow_click.color(), {0, -5}, 15}
                 : Ruvane::Shadow{Colors::color_choose_main_bg_shadow_normal.color(), {0, 0}, 10};
}

} // namespace

ChooseMainDeviceCell::ChooseMainDeviceCell(QWidget* parent) : BaseView(parent) {
    setObjectName("chooseCell");
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    topCountDescribe_ = label(this, appFont(16, QFont::Medium));
    topCountDescribe_->setStringValue(QString::fromStdString(LocalizedTable::text("choose.device.steerableDevice")));
    topCountGap_ = new BaseView(this);
    topCountGap_->setLayerBackgroundColor(withAlpha("color-common-text", 0.2));
    topCountImage_ = new Ruvane::ImageView(assetImage("choose_device_icon"), this);
    topCount_ = label(this, appFont(14, QFont::Medium));
    topCount_->setStringValue("0");
    wallpaperViewEmpty_ = new BaseView(this);
    wallpaperViewEmpty_->setLayerBackgroundColor(Colors::color_choose_main_bg_default.color());
    wallpaperViewEmpty_->setCornerRadius(5);
    wallpaperView_ = new BaseView(this);
    wallpaperView_->setCornerRadius(5);
    wallpaperView_->setBorder(withAlpha("B000", 0.1), 1);
    wallpaper_ = new ChooseMainDeviceWallpaperView(wallpaperView_);
    offlineMask_ = new BaseView(wallpaperView_);
    offlineMask_->setObjectName("chooseOfflineMask");
    offlineMask_->setLayerBackgroundColor(withAlpha("B000", 0.5));
    nameLabelMask_ = new NameShade(wallpaperView_);
    nameLabel_ = label(wallpaperView_, appFont(20));
    statusBackground_ = new BaseView(wallpaperView_);
    statusBackground_->setCornerRadius(15);
    statusPoint_ = new BaseView(statusBackground_);
    statusPoint_->setCornerRadius(5);
    status_ = label(statusBackground_, appFont(12));
    status_->setStringValue(QString::fromStdString(LocalizedTable::text("choose.device.offline")));
    for (QWidget* w :
         std::initializer_list<QWidget*>{topCountGap_, topCountImage_, wallpaperViewEmpty_, wallpaperView_, wallpaper_,
                                         offlineMask_, nameLabelMask_, statusBackground_, statusPoint_})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    wallpaper_->enterWallpaper = [this] { setHovered(true); };
    wallpaper_->exitWallpaper = [this] { setHovered(false); };
    wallpaper_->clickWallpaper = [this] {
        if (auto model = cellModel_.lock())
            model->choose();
    };
    setHovered(false);
    layoutSubviews();
}

void ChooseMainDeviceCell::setHovered(bool hovered) {
    hovered_ = hovered;
    wallpaperViewEmpty_->setShadow(shadow(hovered));
}

void ChooseMainDeviceCell::configure(const std::shared_ptr<ChooseMainDeviceCellModel>& model) {
    cellModel_ = model;
    if (!model)
        return;
    nameLabel_->setStringValue(QString::fromStdString(model->alias.value().value_or("")));
    const auto look = model->statusLook();
    status_->setStringValue(QString::fromStdString(LocalizedTable::text(look.textKey)));
    statusPoint_->setLayerBackgroundColor(ColorAsset::named(look.dotColor.c_str()).color());
    statusBackground_->setLayerBackgroundColor(ColorAsset::named(look.pillColor.c_str()).color());
    const auto header = model->header();
    for (QWidget* w : std::initializer_list<QWidget*>{topCountDescribe_, topCountGap_, topCountImage_, topCount_})
        w->setVisible(header.has_value());
    if (header) {
        topCountDescribe_->setStringValue(QString::fromStdString(LocalizedTable::text(header->titleKey)));
        topCount_->setStringValue(QString::number(header->count));
    }
    if (model->isCurrent)
        wallpaperView_->setBorder(Colors::color_choose_current_device_bg.color(), 2);
    else
        wallpaperView_->setBorder(withAlpha("B000", 0.1), 1);
    wallpaper_->setWallpaper(*model);
    offlineMask_->setVisible(model->isDimmed());
    layoutSubviews();
}

bool ChooseMainDeviceCell::pictureTakesPress(QPoint point) const {
    const QPoint inBox = point - wallpaperView_->pos();
    if (!wallpaper_->geometry().contains(inBox))
        return false;
    // The dimming, the name's shade and the pill lie over the picture and take the press themselves.
    for (const QWidget* cover :
         std::initializer_list<const QWidget*>{offlineMask_, nameLabelMask_, nameLabel_, statusBackground_})
        if (cover->isVisible() && cover->geometry().contains(inBox))
            return false;
    return true;
}

void ChooseMainDeviceCell::layoutSubviews() {
    const QFontMetrics titleFont(appFont(16, QFont::Medium));
    const int titleWidth = titleFont.horizontalAdvance(topCountDescribe_->stringValue()) + 4;
    topCountDescribe_->setGeometry(0, 8, titleWidth, 22);
    topCountGap_->setGeometry(titleWidth + 10, 8 + 11 - 7, 1, 14);
    const QSize icon = topCountImage_->sizeHint().isValid() ? topCountImage_->sizeHint() : QSize(16, 16);
    topCountImage_->setGeometry(titleWidth + 21, 8 + 11 - icon.height() / 2, icon.width(), icon.height());
    topCount_->setGeometry(titleWidth + 21 + icon.width() + 6, 8, 60, 22);
    const QRect box(0, height() - 40 - 224, width(), 224);
    wallpaperView_->setGeometry(box);
    wallpaperViewEmpty_->setGeometry(box);
    wallpaper_->setGeometry(0, 0, box.width(), box.height());
    offlineMask_->setGeometry(0, 0, box.width(), box.height());
    nameLabelMask_->setGeometry(0, box.height() - 100, box.width(), 100);
    nameLabel_->setGeometry(16, box.height() - 16 - 28, box.width() - 32, 28);
    const QFontMetrics statusFont(appFont(12));
    const int pillWidth =
        std::min(box.width() - 32, 10 + 12 + 6 + statusFont.horizontalAdvance(status_->stringValue()) + 4 + 12);
    statusBackground_->setGeometry(16, nameLabel_->y() - 5 - 32, pillWidth, 32);
    statusPoint_->setGeometry(10, 10, 12, 12);
    status_->setGeometry(28, 7, pillWidth - 28 - 12, 18);
}
