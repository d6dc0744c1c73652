#pragma once

#include "Common/UI/BaseView.h"

#include <memory>

class NoDeviceGuideModel;
class NoDeviceStepOneView;
class NoDeviceStepTwoView;
namespace Ruvane {
class ImageView;
}

// The page shown in place of the device card when the account has no device: a two-step guide over a picture.
// A turn slides the leaving step 1100 points aside as it fades and the arriving one in from the other side.
class NoDeviceView final : public BaseView {
public:
    static constexpr double kSlide = 1100;

    explicit NoDeviceView(QWidget* parent = nullptr);

    [[nodiscard]] NoDeviceStepOneView* stepOneView() const { return stepOneView_; }
    [[nodiscard]] NoDeviceStepTwoView* stepTwoView() const { return stepTwoView_; }
    [[nodiscard]] const std::shared_ptr<NoDeviceGuideModel>& guide() const { return guide_; }

    void nextStep();
    void previousStep();
    // Stops the slides and the waiting line; what is shown stays.
    void stopAnimations();
    static void reportPageView(bool stepOne);
    void layoutSubviews() override;

private:
    void slide(BaseView* step, const char* key, double fromX, double toX, double fromAlpha, double toAlpha);

    std::shared_ptr<NoDeviceGuideModel> guide_;
    Ruvane::ImageView* background_ = nullptr;
    NoDeviceStepOneView* stepOneView_ = nullptr;
    NoDeviceStepTwoView* stepTwoView_ = nullptr;
};
