#pragma once

#include "Common/UI/BaseViewController.h"
#include "Common/UI/DeclarativeHostingView.h"
#include "Module/Login/Velkor/Controller/VelkorLoginView.h"

#include <memory>

class VelkorLoginViewModel;

// The sign-in page of this product line: the background picture under the hosted page view, the model's toast and
// alert, and the window the sign-in is presented over.
class VelkorLoginViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr double kToastOffset = 130;

    // A model of the program's own when none is given.
    explicit VelkorLoginViewController(std::shared_ptr<VelkorLoginViewModel> model = {});
    ~VelkorLoginViewController() override;

    [[nodiscard]] const std::shared_ptr<VelkorLoginViewModel>& viewModel() const { return viewModel_; }
    [[nodiscard]] DeclarativeHostingView<VelkorLoginView>* velkorLoginView();

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "login"; }

private:
    std::shared_ptr<VelkorLoginViewModel> viewModel_;
    DeclarativeHostingView<VelkorLoginView>* velkorLoginView_ = nullptr;
};
