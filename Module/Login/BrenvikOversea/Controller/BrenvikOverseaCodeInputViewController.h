#pragma once

#include "Common/UI/BaseViewController.h"

#include <memory>

class BaseView;
class BrenvikOverseaCodeInputViewModel;
class BrenvikOverseaCodeLoginButton;
class CodeInputView;
class MyLabel;
class RotatingImageView;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The e-mail code page: the code went to the address shown, six boxes take it, the login button (or Return) signs
// in under a loading overlay, and a wrong code shows a line under the boxes. Its behaviour is its model's.
class BrenvikOverseaCodeInputViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    // Seconds per turn of the spinner while a login runs.
    static constexpr double kSpinnerTurn = 1.0;

    explicit BrenvikOverseaCodeInputViewController(std::shared_ptr<BrenvikOverseaCodeInputViewModel> model = {});
    ~BrenvikOverseaCodeInputViewController() override;

    [[nodiscard]] const std::shared_ptr<BrenvikOverseaCodeInputViewModel>& viewModel() const { return viewModel_; }
    [[nodiscard]] CodeInputView* codeInputView() const { return codeInputView_; }
    [[nodiscard]] BrenvikOverseaCodeLoginButton* loginButton() const { return loginButton_; }
    [[nodiscard]] BaseView* loginLoadingView() const { return loginLoadingView_; }
    [[nodiscard]] RotatingImageView* loginLoading() const { return loginLoading_; }
    [[nodiscard]] MyLabel* errorLabel() const { return errorLabel_; }
    [[nodiscard]] MyLabel* descTitleLabel() const { return descTitleLabel_; }
    [[nodiscard]] Ruvane::MacButton* noReceiveEmail() const { return noReceiveEmail_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillLayout() override;

private:
    void update();
    [[nodiscard]] std::string code() const;

    std::shared_ptr<BrenvikOverseaCodeInputViewModel> viewModel_;
    Ruvane::ImageView* logoImage_ = nullptr;
    MyLabel* descTitleText_ = nullptr;
    MyLabel* descTitleLabel_ = nullptr;
    CodeInputView* codeInputView_ = nullptr;
    MyLabel* errorLabel_ = nullptr;
    BaseView* loginView_ = nullptr;
    BrenvikOverseaCodeLoginButton* loginButton_ = nullptr;
    BaseView* loginLoadingView_ = nullptr;
    RotatingImageView* loginLoading_ = nullptr;
    Ruvane::MacButton* noReceiveEmail_ = nullptr;
    Ruvane::MacButton* backButton_ = nullptr;
};
