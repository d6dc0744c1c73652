#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/Setting/View/SettingView.h"

class SetStartupItemHelper;

// The older settings page: stores each choice as it is made and reports it.
class SettingViewController final : public BaseViewController, public SettingViewDelegate {
public:
    SettingViewController();
    // The login-item helper to apply launch at login with.
    explicit SettingViewController(SetStartupItemHelper& helper);

    [[nodiscard]] SettingView& settingView();
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "setting"; }

    void loadView() override;

    void settingViewDidClickAutoStart(Ruvane::MacButton& button) override;
    void settingViewDidChooseHideToMenuBar() override;
    void settingViewDidChooseExit() override;

private:
    SetStartupItemHelper& helper_;
    SettingView* settingView_ = nullptr;
};
