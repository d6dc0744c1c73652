#include "Common/Tools/LoadingView.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/Animation.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/ImageView.h"

#include <QPointer>
#include <numbers>

LoadingView::LoadingView(QWidget* parent) : Ruvane::View(parent) {
    imageView_ = new Ruvane::ImageView(assetImage("home_icon_loading"), this);
    imageView_->setWantsLayer(true);
    imageView_->resize(static_cast<int>(kImageSide), static_cast<int>(kImageSide));
    label_ = new MyLabel(this);
    label_->setTextColor(Colors::color_loading_title.color());
    label_->setTextFont(appFont(14, QFont::Normal));
    label_->setStringValue(QString());
    label_->setAlignment(Qt::AlignHCenter);
    setupStyle();
    applyLayout();
}

void LoadingView::setupStyle() {
    auto& l = layer();
    l.backgroundColor = Colors::B500.color();
    QColor border = Colors::B500.color();
    border.setAlphaF(0.2f);
    l.borderColor = border;
    l.borderWidth = 0.5;
    l.cornerRadius = 8;
    QColor shadow = Colors::B000.color();
    shadow.setAlphaF(0.1f);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 2), 30});
}

void LoadingView::setTextLayout(bool withText) {
    withText_ = withText;
    applyLayout();
}

LoadingView::Layout LoadingView::layoutFor(Ruvane::Size box, bool withText, Ruvane::Size labelSize) {
    Layout layout;
    const double imageTop = withText ? 15 : (box.height - kImageSide) / 2;
    layout.image = {(box.width - kImageSide) / 2, imageTop, kImageSide, kImageSide};
    const double gap = withText ? 2 : 0;
    layout.label = {(box.width - labelSize.width) / 2, layout.image.maxY() + gap, labelSize.width, labelSize.height};
    return layout;
}

void LoadingView::applyLayout() {
    const QSize hint = label_->sizeHint();
    const double labelWidth = std::min<double>(hint.width(), width());
    const Layout layout = layoutFor({double(width()), double(height())}, withText_,
                                    {labelWidth, label_->cell().textSize(labelWidth).height});
    imageView_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.image)));
    label_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.label)));
}

void LoadingView::layoutSubviews() {
    applyLayout();
}

void LoadingView::updateLayer() {
    Ruvane::View::updateLayer();
    if (imageView_->animationForKey(kRotationKey))
        return;
    QPointer<Ruvane::ImageView> image(imageView_);
    // One clockwise turn every 0.7 s, for as long as the box is shown.
    auto turn = Ruvane::Animation::repeating(kTurnDuration, Ruvane::Timing::linear, {[image](double t) {
                                                 if (image)
                                                     image->setRotation(-2 * std::numbers::pi * t);
                                             }});
    turn->drawsIn(imageView_);
    imageView_->addAnimation(kRotationKey, std::move(turn));
}

void LoadingView::removeFromSuperview() {
    imageView_->removeAnimation(kRotationKey);
    imageView_->setRotation(0);
    Ruvane::View::removeFromSuperview();
}
