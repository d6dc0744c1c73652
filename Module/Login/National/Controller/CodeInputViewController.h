#pragma once

#include "Common/UI/BaseViewController.h"

#include <memory>

namespace Ruvane {
class Animation;
}

class CodeInputView;
class CodeInputViewModel;
class QLabel;
namespace Ruvane {
class MacButton;
}

// The SMS code page: the code went to the number shown, six boxes take it, a wrong one shows a line under them,
// and the resend button counts down. Its behaviour is its model's.
class CodeInputViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kLeft = 162;
    static constexpr int kButtonGap = 32;
    static constexpr int kButtonGapBelowError = 16;
    // Seconds the resend button takes to slide as the error line shows or hides.
    static constexpr double kSlideDuration = 0.25;

    explicit CodeInputViewController(std::shared_ptr<CodeInputViewModel> model = {});
    ~CodeInputViewController() override;

    [[nodiscard]] const std::shared_ptr<CodeInputViewModel>& viewModel() const { return viewModel_; }
    [[nodiscard]] CodeInputView* codeInputView() const { return codeInputView_; }
    [[nodiscard]] QLabel* errorLabel() const { return errorLabel_; }
    [[nodiscard]] QLabel* descTitleLabel() const { return descTitleLabel_; }
    [[nodiscard]] Ruvane::MacButton* getCodeButton() const { return getCodeButton_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "verify_code"; }

private:
    void update();

    std::shared_ptr<CodeInputViewModel> viewModel_;
    QLabel* titleLabel_ = nullptr;
    QLabel* descTitleLabel_ = nullptr;
    CodeInputView* codeInputView_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    // The resend button's slide to its place under the error line or the boxes.
    std::shared_ptr<Ruvane::Animation> buttonSlide_;
    bool buttonUnderError_ = false;
    Ruvane::MacButton* getCodeButton_ = nullptr;
    Ruvane::MacButton* backButton_ = nullptr;
};
