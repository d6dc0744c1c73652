#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

class CustomLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The guide's first step: title, description, picture and the next-step button.
class NoDeviceStepOneView final : public BaseView {
public:
    explicit NoDeviceStepOneView(QWidget* parent = nullptr);
    std::function<void()> nextStep;
    void clickNextStep();
    [[nodiscard]] Ruvane::MacButton* nextStepButton() const { return nextStepButton_; }
    void layoutSubviews() override;

private:
    CustomLabel* topTitle_ = nullptr;
    CustomLabel* topDescription_ = nullptr;
    Ruvane::ImageView* middleImage_ = nullptr;
    Ruvane::MacButton* nextStepButton_ = nullptr;
};

// The guide's second step: where to get the program, the account to sign in with, and a waiting line that turns
// from the first paint after `needStartLoading` until stopped.
class NoDeviceStepTwoView final : public BaseView {
public:
    explicit NoDeviceStepTwoView(QWidget* parent = nullptr);

    std::function<void()> previousStep;
    bool needStartLoading = false;

    void startLoadingAnimation();
    void stopLoadingAnimation();
    void clickPreviousStep();
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] CustomLabel* phoneText() const { return middleStepTwoPhoneText_; }
    [[nodiscard]] CustomLabel* websiteDescriptionText() const { return websiteDescriptionText_; }
    [[nodiscard]] Ruvane::MacButton* previousStepButton() const { return previousStepButton_; }
    [[nodiscard]] Ruvane::ImageView* loadingImage() const { return loadingViewImage_; }
    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomLabel* topTitle_ = nullptr;
    Ruvane::ImageView* middleStepOneImage_ = nullptr;
    CustomLabel* websiteTitleText_ = nullptr;
    CustomLabel* websiteDescriptionText_ = nullptr;
    Ruvane::ImageView* middleStepTwoImage_ = nullptr;
    CustomLabel* middleStepTwoPhoneText_ = nullptr;
    CustomLabel* tips_ = nullptr;
    Ruvane::ImageView* middleRightImage_ = nullptr;
    BaseView* loadingView_ = nullptr;
    Ruvane::ImageView* loadingViewImage_ = nullptr;
    CustomLabel* loadingViewConnectText_ = nullptr;
    Ruvane::MacButton* previousStepButton_ = nullptr;
};
