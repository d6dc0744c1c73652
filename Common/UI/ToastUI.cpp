#include "Common/UI/ToastUI.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/ImageView.h"

#include <algorithm>
#include <cmath>

ToastUI::ToastUI(QWidget* parent) : Ruvane::View(parent) {
    setWantsLayer(true);
    setCornerRadius(10);
    setLayerBackgroundColor(Colors::B500.color());
    QColor shadow = Colors::B000.color();
    shadow.setAlphaF(0.1f);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 2), 30});

    stackView_ = new Ruvane::View(this);
    stackView_->setWantsLayer(true);
    // Both start inside the stack, hidden: whatever level the toast takes, it owns them.
    icon_ = new Ruvane::ImageView(assetImage("icon_search_normal"), stackView_);
    icon_->hide();
    label_ = new MyLabel(stackView_);
    label_->hide();
    label_->setTextFont(appFont(16, QFont::Medium));
    label_->setTextColor(Colors::color_toast_text.color());
}

void ToastUI::setup(ToastLevel level) {
    level_ = level;
    if (level == ToastLevel::noIcon) {
        // A text-only toast has no image view at all.
        delete icon_;
        icon_ = nullptr;
    } else if (icon_) {
        icon_->setImage(assetImage(toastIconName(level)));
        icon_->show();
    }
    label_->show();
    updateGeometry();
    resize(sizeHint());
}

void ToastUI::setMaximumToastWidth(double width) {
    maximumWidth_ = width;
    updateGeometry();
}

ToastUI::Layout ToastUI::layoutFor(std::optional<Ruvane::Size> iconSize, double labelNaturalWidth,
                                   const std::function<double(double)>& labelHeightForWidth, double maxWidth) {
    Layout layout;
    const double leading = iconSize ? kIconInset + iconSize->width + kSpacing : kTextInset;
    const double labelWidth = std::max(0.0, std::min(labelNaturalWidth, maxWidth - leading - kTextInset));
    const double labelHeight = labelHeightForWidth(labelWidth);
    const double contentHeight = std::max(labelHeight, iconSize ? iconSize->height : 0.0);
    layout.size = {leading + labelWidth + kTextInset, contentHeight + 2 * kVerticalInset};
    layout.label = {leading, kVerticalInset + (contentHeight - labelHeight) / 2, labelWidth, labelHeight};
    if (iconSize)
        layout.icon = Ruvane::Rect(kIconInset, kVerticalInset + (contentHeight - iconSize->height) / 2, iconSize->width,
                                   iconSize->height);
    return layout;
}

ToastUI::Layout ToastUI::currentLayout() const {
    std::optional<Ruvane::Size> iconSize;
    if (icon_ && level_ && *level_ != ToastLevel::noIcon) {
        const QSize hint = icon_->sizeHint();
        iconSize = Ruvane::Size{double(hint.width()), double(hint.height())};
    }
    const auto heightFor = [this](double width) { return label_->cell().textSize(width).height; };
    return layoutFor(iconSize, label_->cell().textSize(0).width, heightFor, maximumWidth_);
}

QSize ToastUI::sizeHint() const {
    const auto size = currentLayout().size;
    return {static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height))};
}

void ToastUI::layoutSubviews() {
    stackView_->setGeometry(rect());
    const Layout layout = currentLayout();
    if (layout.icon && icon_)
        icon_->setGeometry(Ruvane::toPixels(Ruvane::toQt(*layout.icon)));
    label_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.label)));
}
