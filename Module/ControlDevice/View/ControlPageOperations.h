#pragma once

#include "Common/Tools/SilentUpgrade.h"
#include "Common/Tools/TriggerUpgrade.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ControlStateInfoModel;
class LocalMouse;
struct LocalCursor;
class ScreenSourceModel;

// What the session's window binding asks of a control page: the input view and local pointer, the title bar and its
// tabs, the statistics panels, the game controllers, the remote unlock views, the upgrade overlay, toast and
// question, and the connection tips. Main thread only.
class ControlPageOperations : public TriggerUpgradeHost {
public:
    // The input view's size in points; nothing without it.
    [[nodiscard]] virtual std::optional<std::pair<double, double>> inputViewSize() const = 0;
    // Installs the input view's key monitor when it has none.
    virtual void resetKeyboard() = 0;
    [[nodiscard]] virtual LocalMouse& localMouse() = 0;
    [[nodiscard]] virtual bool pointerOverInputView() const = 0;
    virtual void setInputViewCursor(const LocalCursor& cursor) = 0;
    // The remote size local pointer movements are converted to.
    virtual void setLocalMouseResolutionSize(double width, double height) = 0;
    virtual void showTitleBar() = 0;
    // Puts the strip back above an overlay laid over the whole page, so that its buttons keep working.
    virtual void raiseTitleBar() = 0;
    virtual void updateWindowSizeIfNeed() = 0;
    virtual void gamePadConnectToAll() = 0;
    virtual void disconnectAllGamePads() = 0;
    virtual void receiveHaptic(std::int64_t index, std::int64_t leftMotor, std::int64_t rightMotor) = 0;

    virtual void configTitleBarTabs(std::int32_t selectedId,
                                    const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) = 0;
    // After a virtual screen could not be created.
    virtual void removeMockScreenTab() = 0;
    // After a virtual-display error: the add-tab button's container takes no room again; the tabs stay.
    virtual void collapsePlusButtonContainer() = 0;
    // Physical and virtual screen tabs.
    [[nodiscard]] virtual std::pair<int, int> screenTabCounts() const = 0;
    virtual void bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) = 0;
    virtual void autoUnlockDevice() = 0;
    virtual void showUnlockGuideOrBar() = 0;
    virtual void closeUnlockViews() = 0;

    virtual void showSilentUpgradeLoading(bool show) = 0;
    virtual void updateSilentUpgradeLoadingText(const std::string& text) = 0;
    virtual void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) = 0;
    virtual void updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) = 0;
    [[nodiscard]] virtual std::optional<std::string> getSilentUpgradeLoadingResultText() const = 0;

    [[nodiscard]] virtual bool isRecordTipButtonVisible() const = 0;
    [[nodiscard]] virtual bool isRecordTipViewVisible() const = 0;
    virtual void hideRecordTip() = 0;
    virtual void showRecordTip(const std::string& iconName, const std::string& sentence) = 0;

    // The floating-ball menu's screen, resolution and quality data; a refresh rebuilds an open menu.
    virtual void updateScreenForMenu(bool needRefresh, std::optional<std::int32_t> screenID) = 0;
    virtual void updateResolutionForMenu(bool needRefresh, std::optional<std::int32_t> screenID) = 0;
    virtual void updateFrameQualityForMenu(std::optional<int> quality) = 0;
    virtual void refreshOpenMenu() = 0;
    virtual void setScaleLowVersion(bool lowVersion) = 0;

    [[nodiscard]] std::shared_ptr<TriggerUpgradeTopToast>
    addTriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock, std::function<void()> closeBlock) override = 0;
    void showTriggerUpgradeAlert(const std::string& title, const std::string& message, const std::string& confirm,
                                 const std::string& cancel, std::function<void(bool)> chosen) override = 0;
};
