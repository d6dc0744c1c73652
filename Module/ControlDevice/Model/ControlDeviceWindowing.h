#pragma once

#include "Common/Tools/ConnectInfoRecordTip.h"
#include "Common/Tools/SilentUpgrade.h"
#include "Common/Tools/TriggerUpgrade.h"
#include "Module/ControlDevice/Model/ConnectResolution.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ControlStateInfoModel;
class InputManager;
class LocalMouse;
struct LocalCursor;
class ScreenSourceModel;
class StreamerViewContainer;

// What a control session uses of its window: the content page's loading overlay and toasts, closing, the page
// whose view holds the engine's render view, the screen the window stands on, the window's input conversion, the
// title bar and the control page's panels. The window owns the implementation; the session holds it weakly. Main
// thread only. As the upgrade's host, the control page shows the triggered upgrade's top toast and question.
class ControlDeviceWindowing : public TriggerUpgradeHost {
public:
    using Size = ConnectResolution::Size;

    enum class ContentPage {
        none,
        // A page with a loading overlay and toasts.
        page,
        // The session's control page, which also has the input view, the title bar and the panels.
        controlPage,
    };
    // The kind of the room behind the control page; unknown without one.
    enum class RoomKind { unknown, control, assist };
    enum class ToastLevel { noIcon, warning, error, correct };

    virtual ~ControlDeviceWindowing() = default;

    [[nodiscard]] virtual ContentPage contentPage() const = 0;
    virtual void showLoading(const std::string& text, double offset) = 0;
    virtual void hideLoading() = 0;
    virtual void updateLoadingText(const std::string& text) = 0;
    // One toast at a time: a toast asked for while another shows is dropped.
    virtual void showToast(const std::string& text, ToastLevel level, double duration, double offset) = 0;
    virtual void close() = 0;

    // The remote-frame page's view; null once the page is gone.
    [[nodiscard]] virtual StreamerViewContainer* renderContainer() = 0;
    // Points; nothing without the page.
    [[nodiscard]] virtual std::optional<Size> renderContainerSize() const = 0;
    // Nothing while the render view is absent.
    [[nodiscard]] virtual std::optional<Size> renderViewSize() const = 0;
    // Sizes the render view to the container's bounds and redraws it.
    virtual void fitRenderView() = 0;

    // The screen the window stands on; nothing without a window or screen.
    [[nodiscard]] virtual std::optional<ConnectResolution::Screen> screen() const = 0;
    [[nodiscard]] virtual int localScreenCount() const = 0;
    // The window's conversion of local input; null when it has none.
    [[nodiscard]] virtual InputManager* inputManager() = 0;
    // The identity the window posts notifications under.
    [[nodiscard]] virtual const void* notificationObject() const { return this; }

    // Control page only; the others ignore these.
    [[nodiscard]] virtual RoomKind roomKind() const { return RoomKind::unknown; }
    [[nodiscard]] virtual std::optional<Size> inputViewSize() const { return std::nullopt; }
    // Moves the local pointer one point, so the remote cursor shows at once.
    virtual void nudgePointer() {}
    virtual void showTitleBar() {}
    // Installs the input view's key monitor when it has none.
    virtual void resetKeyboard() {}
    // Redraws the state and network panels; the network panel shows only when asked.
    virtual void bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) {
        (void)model, (void)showNetDetail;
    }
    virtual void disconnectAllGamePads() {}
    virtual void refreshScreenTabs() {}
    virtual void updateTitleBarTabs() {}
    // Physical and virtual screen tabs of the title bar.
    [[nodiscard]] virtual std::pair<int, int> screenTabCounts() const { return {0, 0}; }

    // Session start, screens, menus and unlock; control page only.
    // The page's game-controller model announces every connected local controller.
    virtual void gamePadConnectToAll() {}
    // The floating-ball menu offers the older scale choices.
    virtual void setScaleLowVersion(bool lowVersion) { (void)lowVersion; }
    // The remote size local pointer movements are converted to.
    virtual void setLocalMouseResolutionSize(Size size) { (void)size; }
    // Sends the saved unlock password when the user enabled it for the device, else asks for it.
    virtual void autoUnlockDevice() {}
    virtual void showUnlockBarOrGuide() {}
    virtual void updateUnlockBar() {}
    // Rebuild the menu's screen and resolution items.
    virtual void updateScreenForMenu() {}
    virtual void updateResolutionForMenu() {}
    // The quality the remote side reported (VexoPb_VideoQuality), nothing to show the automatic item plain.
    virtual void updateFrameQualityForMenu(std::optional<int> quality) { (void)quality; }
    // Rebuilds the title bar's screen tabs unless the list is unchanged.
    virtual void configTitleBarTabs(std::int32_t selectedId,
                                    const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) {
        (void)selectedId, (void)screens;
    }
    virtual void updateWindowSizeIfNeed() {}
    // Rebuilds the floating-ball menu when it is open.
    virtual void refreshOpenMenu() {}
    // The page's local pointer state, created on first use; null without a control page.
    [[nodiscard]] virtual LocalMouse* localMouse() { return nullptr; }
    // The pointer is over the input view itself.
    [[nodiscard]] virtual bool pointerOverInputView() const { return false; }
    // The cursor shown over the picture.
    virtual void setInputViewCursor(const LocalCursor& cursor) { (void)cursor; }
    // The window is the key window.
    [[nodiscard]] virtual bool isKeyWindow() const { return false; }
    // A window-modal warning sheet with two buttons; `ended` is told true for the first. Answers the function that
    // closes the sheet early (as the second button); empty when no sheet could open.
    using SheetEnded = std::function<void(bool firstButton)>;
    [[nodiscard]] virtual std::function<void()>
    showWarningSheet(const std::string& message, const std::string& informative, const std::string& iconName,
                     const std::string& firstButton, const std::string& secondButton, SheetEnded ended) {
        (void)message, (void)informative, (void)iconName, (void)firstButton, (void)secondButton, (void)ended;
        return {};
    }
    // A window-modal critical alert with one OK button; returns at once.
    virtual void showCriticalAlert(const std::string& text) { (void)text; }

    // Upgrades of the remote side; control page only.
    // The silent-upgrade overlay: true shows it over the page; false hides it, resets its texts and removes it.
    virtual void showSilentUpgradeLoading(bool show) { (void)show; }
    // Nothing without the overlay.
    virtual void updateSilentUpgradeLoadingText(const std::string& text) { (void)text; }
    // Nothing empties and hides the count-down; a negative value shows 0.
    virtual void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) { (void)seconds; }
    // Stores the result and shows its text (SilentUpgrade::resultTextKey).
    virtual void updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) { (void)result; }
    // The text of the stored result; nothing without the overlay.
    [[nodiscard]] virtual std::optional<std::string> getSilentUpgradeLoadingResultText() const { return std::nullopt; }

    // The connection-quality tip's button and view; control page only. The session marks the tip shown in its
    // ConnectInfoRecordTip; the page's close action sets diplayTipContinueShowTimeStamp back to 0 and its
    // not-remind action calls recordDisplayText with the shown sentence.
    [[nodiscard]] virtual bool isRecordTipButtonVisible() const { return false; }
    [[nodiscard]] virtual bool isRecordTipViewVisible() const { return false; }
    virtual void hideRecordTip() {}
    // Sets the button's icon image, puts the sentence into the view, shows both and unticks the checkbox.
    virtual void showRecordTip(const std::string& iconName, const std::string& sentence) {
        (void)iconName, (void)sentence;
    }
};
