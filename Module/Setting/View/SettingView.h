#pragma once

#include "Common/Popup/CommonPopTopBar.h"
#include "Common/UI/BaseView.h"

namespace Ruvane {
class MacButton;
}

// Told about the older settings page's clicks; held weakly.
class SettingViewDelegate {
public:
    virtual ~SettingViewDelegate() = default;
    // The launch-at-login switch was clicked; it already shows its new state.
    virtual void settingViewDidClickAutoStart(Ruvane::MacButton& button) = 0;
    virtual void settingViewDidChooseHideToMenuBar() = 0;
    virtual void settingViewDidChooseExit() = 0;
};

// The older settings page: launch at login and what closing the home window does, in a pop-up card.
class SettingView final : public BaseView, public CommonPopTopBarelegate {
public:
    explicit SettingView(QWidget* parent = nullptr);

    SettingViewDelegate* delegate = nullptr;

    [[nodiscard]] CommonPopTopBar* topBar() const { return topBar_; }
    [[nodiscard]] Ruvane::MacButton* autoStartButton() const { return autoStartButton_; }
    [[nodiscard]] Ruvane::MacButton* hideToMenuBarButton() const { return hideToMenuBarButton_; }
    [[nodiscard]] Ruvane::MacButton* exitProgramButton() const { return exitProgramButton_; }

    void didClickButton(Ruvane::MacButton* sender);
    void popTopBarDidClickClose() override;

private:
    CommonPopTopBar* topBar_ = nullptr;
    Ruvane::MacButton* autoStartButton_ = nullptr;
    Ruvane::MacButton* hideToMenuBarButton_ = nullptr;
    Ruvane::MacButton* exitProgramButton_ = nullptr;
};
