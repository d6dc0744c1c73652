#include "Module/Setting/Controller/SettingViewController.h"

#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserDefault.h"
#include "Common/Storage/UserDefaultKey.h"
#include "Common/Tools/SetStartupItemHelper.h"
#include "Ruvane/MacButton.h"

SettingViewController::SettingViewController() : SettingViewController(SetStartupItemHelper::shared()) {}

SettingViewController::SettingViewController(SetStartupItemHelper& helper) : helper_(helper) {}

SettingView& SettingViewController::settingView() {
    if (!settingView_) {
        settingView_ = new SettingView;
        settingView_->delegate = this;
    }
    return *settingView_;
}

void SettingViewController::loadView() {
    BaseViewController::loadView();
    SettingView& page = settingView();
    page.setParent(view());
    view()->setFixedSize(524, 360);
    page.setGeometry(view()->rect());
    page.show();
}

void SettingViewController::settingViewDidClickAutoStart(Ruvane::MacButton& button) {
    const bool requested = button.isSelected();
    if (requested)
        DataEvent("enable_auto_run");
    StatisticsEvent::report("click_setting_auto_start",
                            {{"type_string", Morvith::AnyValue(std::string(requested ? "open" : "close"))}});
    helper_.setAutoStartUsingServiceManagement(requested, [](bool) {});
    // A refused change would otherwise leave the switch showing a state that is not in force.
    const bool inForce = UserDefault<bool>(storageKey(UserDefaultKey::autoStart), StorageLevel::global, false).get();
    if (inForce != requested)
        button.setSelected(inForce);
}

void SettingViewController::settingViewDidChooseHideToMenuBar() {
    StatisticsEvent::report("click_setting_window_close",
                            {{"type_string", Morvith::AnyValue(std::string("minimize"))}});
    KeyValueStorageManager::shared().closeImmediately.set(false);
}

void SettingViewController::settingViewDidChooseExit() {
    StatisticsEvent::report("click_setting_window_close", {{"type_string", Morvith::AnyValue(std::string("exit"))}});
    KeyValueStorageManager::shared().closeImmediately.set(true);
}
