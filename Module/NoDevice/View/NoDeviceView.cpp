#include "Module/NoDevice/View/NoDeviceView.h"

#include "Module/NoDevice/View/NoDeviceStepViews.h"
#include "Module/NoDevice/ViewModel/NoDeviceGuideModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"

#include <QPointer>

NoDeviceView::NoDeviceView(QWidget* parent) : BaseView(parent) {
    setObjectName("noDeviceView");
    setLayerBackgroundColor(Colors::color_device_manage_bg.color());
    background_ = new Ruvane::ImageView(assetImage("common_no_device_bg"), this);
    stepOneView_ = new NoDeviceStepOneView(this);
    stepTwoView_ = new NoDeviceStepTwoView(this);
    stepTwoView_->hide();
    QPointer<NoDeviceView> weak(this);
    stepOneView_->nextStep = [weak] {
        if (weak)
            weak->nextStep();
    };
    stepTwoView_->previousStep = [weak] {
        if (weak)
            weak->previousStep();
    };
    NoDeviceGuideModel::Steps steps;
    steps.startTurn = [weak](bool forward) {
        if (!weak)
            return;
        auto* one = weak->stepOneView_;
        auto* two = weak->stepTwoView_;
        if (forward) {
            one->show();
            weak->slide(one, "stepOneView", 0, -kSlide, 1, 0);
            two->show();
            weak->slide(two, "stepTwoView", kSlide, 0, 0, 1);
        } else {
            weak->slide(two, "stepTwoView", 0, kSlide, 1, 0);
            one->show();
            weak->slide(one, "stepOneView", -kSlide, 0, 0, 1);
        }
    };
    steps.hideStep = [weak](bool stepOne) {
        if (weak)
            (stepOne ? static_cast<QWidget*>(weak->stepOneView_) : weak->stepTwoView_)->hide();
    };
    guide_ = std::make_shared<NoDeviceGuideModel>(steps);
}

void NoDeviceView::slide(BaseView* step, const char* key, double fromX, double toX, double fromAlpha, double toAlpha) {
    QPointer<BaseView> weak(step);
    step->addAnimation(key, Ruvane::Animation::run(NoDeviceGuideModel::kStepSeconds, Ruvane::Timing::standard,
                                                   {[weak, fromX, toX, fromAlpha, toAlpha](double t) {
                                                       if (!weak)
                                                           return;
                                                       weak->move(int(Ruvane::lerp(fromX, toX, t)), 0);
                                                       weak->setAlphaValue(Ruvane::lerp(fromAlpha, toAlpha, t));
                                                   }}));
}

void NoDeviceView::nextStep() {
    (void)guide_->nextStep();
}

void NoDeviceView::previousStep() {
    (void)guide_->previousStep();
}

void NoDeviceView::stopAnimations() {
    // Without its slide a step shows where it rests, as a layer shows its model once its animation is removed.
    const std::pair<BaseView*, const char*> steps[] = {{stepOneView_, "stepOneView"}, {stepTwoView_, "stepTwoView"}};
    for (const auto& [step, key] : steps) {
        if (step->animationForKey(key))
            step->removeAnimation(key);
        step->forgetAnimation(key);
    }
    stepTwoView_->stopLoadingAnimation();
    layoutSubviews();
}

void NoDeviceView::reportPageView(bool stepOne) {
    NoDeviceGuideModel::reportPageView(stepOne);
}

void NoDeviceView::layoutSubviews() {
    background_->setGeometry(rect());
    const std::pair<BaseView*, const char*> steps[] = {{stepOneView_, "stepOneView"}, {stepTwoView_, "stepTwoView"}};
    for (const auto& [step, key] : steps) {
        step->resize(size());
        // A finished slide keeps its end; a step that never slid rests on the view.
        if (!step->animationForKey(key)) {
            step->move(0, 0);
            step->setAlphaValue(1);
        }
    }
}
