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

// The names both roles of a session's window share.
struct ControlWindowTypes {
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
    // A window-modal warning sheet's end; told true for the first button.
    using SheetEnded = std::function<void(bool firstButton)>;
};

// What every window of a control session provides: the content page's loading overlay and toasts, closing, the
// page whose view holds the engine's render view, the screen the window stands on, the window's input conversion
// and its key state and sheets. Main thread only.
class SessionWindowing : public ControlWindowTypes {
public:
    virtual ~SessionWindowing() = default;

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
    // Moves the local pointer one point, so the remote cursor shows at once.
    virtual void nudgePointer() = 0;
    // The window is the key window.
    [[nodiscard]] virtual bool isKeyWindow() const = 0;
    // A window-modal warning sheet with two buttons; `ended` is told true for the first. Answers the function that
    // closes the sheet early (as the second button); empty when no sheet could open.
    [[nodiscard]] virtual std::function<void()> showWarningSheet(const std::string& message,
                                                                 const std::string& informative,
                                                                 const std::string& iconName,
                                                                 const std::string& firstButton,
                                                                 const std::string& secondButton, SheetEnded ended) = 0;
    // A critical alert with one OK button that holds every window of the program until it is pressed; returns at
    // once.
    virtual void showCriticalAlert(const std::string& text) = 0;
};

// What only the control page provides: the input view and local pointer, the title bar, the panels and menus, the
// unlock views, the upgrade overlay, toast and question, the quality tip and the game controllers. Every member is
// pure, so a window binding that leaves one out does not build; a window whose page is not the control page
// ignores these calls.
class ControlPageWindowing : public ControlWindowTypes, public TriggerUpgradeHost {
public:
    [[nodiscard]] virtual RoomKind roomKind() const = 0;
    [[nodiscard]] virtual std::optional<Size> inputViewSize() const = 0;
    virtual void showTitleBar() = 0;
    // Installs the input view's key monitor when it has none.
    virtual void resetKeyboard() = 0;
    // Redraws the state and network panels; the network panel shows only when asked.
    virtual void bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) = 0;
    // After a virtual screen could not be created: the pending new-screen tab goes.
    virtual void refreshScreenTabs() = 0;
    // After a virtual-display error: the add-tab button's container is laid out again without room; the tabs and
    // the current one stay.
    virtual void updateTitleBarTabs() = 0;
    // Physical and virtual screen tabs of the title bar.
    [[nodiscard]] virtual std::pair<int, int> screenTabCounts() const = 0;

    // The page's game-controller model announces every connected local controller, or takes them all back.
    virtual void gamePadConnectToAll() = 0;
    virtual void disconnectAllGamePads() = 0;
    // The controlled side asks the local controller in the slot to rumble.
    virtual void receiveHaptic(std::int64_t index, std::int64_t leftMotor, std::int64_t rightMotor) = 0;
    // The floating-ball menu offers the older scale choices.
    virtual void setScaleLowVersion(bool lowVersion) = 0;
    // The remote size local pointer movements are converted to.
    virtual void setLocalMouseResolutionSize(Size size) = 0;
    // Sends the saved unlock password when the user enabled it for the device, else asks for it.
    virtual void autoUnlockDevice() = 0;
    virtual void showUnlockBarOrGuide() = 0;
    virtual void updateUnlockBar() = 0;
    // Rebuild the menu's screen and resolution items.
    virtual void updateScreenForMenu() = 0;
    virtual void updateResolutionForMenu() = 0;
    // The quality the remote side reported (VexoPb_VideoQuality), nothing to show the automatic item plain.
    virtual void updateFrameQualityForMenu(std::optional<int> quality) = 0;
    // Rebuilds the title bar's screen tabs unless the list is unchanged.
    virtual void configTitleBarTabs(std::int32_t selectedId,
                                    const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) = 0;
    virtual void updateWindowSizeIfNeed() = 0;
    // Rebuilds the floating-ball menu when it is open.
    virtual void refreshOpenMenu() = 0;
    // The page's local pointer state; null without a control page.
    [[nodiscard]] virtual LocalMouse* localMouse() = 0;
    // The pointer is over the input view itself.
    [[nodiscard]] virtual bool pointerOverInputView() const = 0;
    // The cursor shown over the picture.
    virtual void setInputViewCursor(const LocalCursor& cursor) = 0;

    // The silent-upgrade overlay: true shows it over the page; false hides it, resets its texts and removes it.
    virtual void showSilentUpgradeLoading(bool show) = 0;
    // Nothing without the overlay.
    virtual void updateSilentUpgradeLoadingText(const std::string& text) = 0;
    // Nothing empties and hides the count-down; a negative value shows 0.
    virtual void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) = 0;
    // Stores the result and shows its text (SilentUpgrade::resultTextKey).
    virtual void updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) = 0;
    // The text of the stored result; nothing without the overlay.
    [[nodiscard]] virtual std::optional<std::string> getSilentUpgradeLoadingResultText() const = 0;

    // The connection-quality tip's button and view. The session marks the tip shown in its ConnectInfoRecordTip;
    // the page's close action sets diplayTipContinueShowTimeStamp back to 0 and its not-remind action calls
    // recordDisplayText with the shown sentence.
    [[nodiscard]] virtual bool isRecordTipButtonVisible() const = 0;
    [[nodiscard]] virtual bool isRecordTipViewVisible() const = 0;
    virtual void hideRecordTip() = 0;
    // Sets the button's icon image, puts the sentence into the view, shows both and unticks the checkbox.
    virtual void showRecordTip(const std::string& iconName, const std::string& sentence) = 0;

    // The control page always shows the upgrade's top toast and asks its question.
    [[nodiscard]] std::shared_ptr<TriggerUpgradeTopToast>
    addTriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock, std::function<void()> closeBlock) override = 0;
    void showTriggerUpgradeAlert(const std::string& title, const std::string& message, const std::string& confirm,
                                 const std::string& cancel, std::function<void(bool)> chosen) override = 0;
};

// A control session's window in both roles. The window owns the implementation; the session holds it weakly.
class ControlDeviceWindowing : public SessionWindowing, public ControlPageWindowing {
public:
    using Size = ControlWindowTypes::Size;
    using ContentPage = ControlWindowTypes::ContentPage;
    using RoomKind = ControlWindowTypes::RoomKind;
    using ToastLevel = ControlWindowTypes::ToastLevel;
    using SheetEnded = ControlWindowTypes::SheetEnded;
};
