#include "Common/Popup/CommonPopupView.h"

#include "Common/Popup/NoActionView.h"
#include "Common/Popup/PopupLayout.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/LayerEffect.h"
#include "Ruvane/MacButton.h"

void paintPopupBackdrop(BaseView& body, const CommonPopupInput* input) {
    QColor background = Colors::B500.color();
    // Not zero: a fully clear backdrop would let clicks through to the window below.
    background.setAlphaF(0.001f);
    if (input && input->background)
        background = *input->background;
    body.setLayerBackgroundColor(background);
    body.setCornerRadius(8);
}

CommonPopupView::CommonPopupView(const std::shared_ptr<CommonPopupInput>& input)
    : BaseView(nullptr), containerView_(new NoActionView), input_(input) {
    setupViews();
}

void CommonPopupView::setupViews() {
    auto input = input_.lock();
    paintPopupBackdrop(*this, input.get());
    if (input && input->needBackgroundClose) {
        backgroundButton_ = new Ruvane::MacButton(this);
        backgroundButton_->setLayerBackgroundColor(std::nullopt);
        backgroundButton_->addTarget(this, &CommonPopupView::clickCloseButton);
    }
    auto* container = new NoActionView(this);
    container->setLayerBackgroundColor(QColor(Qt::transparent));
    if (!input || !input->removeCorner)
        container->setCornerRadius(8);
    container->layer().masksToBounds = !(input && input->isNeedExtendOutside);
    delete containerView_;
    containerView_ = container;
    if (input) {
        fixPoint_ = input->fixPoint;
        fixType_ = input->fixType;
        horizontalInset_ = input->horizontalInset;
        topInset_ = input->topInset;
        botomInset_ = input->botomInset;
        customView_ = input->customView;
    }
    if (customView_) {
        if (auto* view = dynamic_cast<Ruvane::View*>(customView_.data()))
            view->layoutSubtreeIfNeeded();
        const QSize size = contentSizeOf(customView_);
        customView_->setParent(container);
        customView_->resize(size);
        customView_->show();
        // A view's shadow falls outside it, where the container would cut it off: the container casts it instead,
        // on the same effect that fades it.
        if (auto* view = dynamic_cast<Ruvane::View*>(customView_.data());
            view && view->existingLayerEffect() && view->existingLayerEffect()->shadow()) {
            container->setShadow(view->existingLayerEffect()->shadow());
            view->setShadow(std::nullopt);
        }
    }
    layoutSubviews();
    container->layoutSubtreeIfNeeded();
}

Ruvane::Rect CommonPopupView::containerFrame(Ruvane::Size body, Ruvane::Size content, std::optional<QPointF> fixPoint,
                                             CommonPopupFixType fixType) {
    if (!fixPoint)
        return {(body.width - content.width) / 2, (body.height - content.height) / 2, content.width, content.height};
    const double x = fixPoint->x() - content.width / 2;
    // Hanging below the point puts the top edge on it; standing on it puts the bottom edge there.
    const double y = fixType == CommonPopupFixType::top ? fixPoint->y() : fixPoint->y() - content.height;
    return {x, y, content.width, content.height};
}

void CommonPopupView::layoutSubviews() {
    if (backgroundButton_)
        backgroundButton_->setGeometry(rect());
    if (!containerView_)
        return;
    Ruvane::Size content{0, 0};
    QSize custom;
    if (customView_) {
        custom = contentSizeOf(customView_);
        content = {custom.width() + 2 * horizontalInset_, topInset_ + custom.height() - botomInset_};
    }
    const Ruvane::Rect frame = containerFrame({double(width()), double(height())}, content, fixPoint_, fixType_);
    Ruvane::setFrame(containerView_, frame);
    if (customView_)
        customView_->setGeometry(static_cast<int>(horizontalInset_), static_cast<int>(topInset_), custom.width(),
                                 custom.height());
}

void CommonPopupView::clickCloseButton() {
    auto input = input_.lock();
    if (input && input->backgroundCloseAction)
        input->backgroundCloseAction();
}
