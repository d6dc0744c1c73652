#pragma once

#include "Common/Tools/LocalMouse/LocalMouse.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlEvent/ControlDataSending.h"
#include "Proto/PbSequenceStamper.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class ControlEventPage;
class ControlEventTimer;
class CursorControl;
class InputManager;
class KeyboardTap;
class InputActionModel;

// The input capture of one control window: keeps what is held on the local keyboard and what the remote device
// was told, turns keys, buttons, moves and wheel steps into input actions, converts and sends them on the
// session's control channel, runs the heart-beat of held keys and switches game mode. Main thread, except the
// heart-beat's ticks.
class ControlEventManager final : public ControlEventManaging {
public:
    // Who a key event of the keyboard tap is for: the manager of the key control window, or nothing.
    using KeyWindowManagerLookup = std::function<ControlEventManager*()>;
    using AnalyticsReporter = std::function<void(std::string_view eventId, std::string_view state)>;

    // A key event of the keyboard tap.
    struct TapEvent {
        enum class Type { keyDown, keyUp, flagsChanged, other };
        Type type = Type::other;
        int64_t keyCode = 0;
        uint64_t flags = 0;
    };

    explicit ControlEventManager(std::shared_ptr<ControlDataSending> sender = ControlDataSending::streamer());
    ~ControlEventManager() override;
    ControlEventManager(const ControlEventManager&) = delete;
    ControlEventManager& operator=(const ControlEventManager&) = delete;

    // --- What the session sets and calls.
    [[nodiscard]] uint64_t connectionHandle() const override { return channel_->handle.load(); }
    void setConnectionHandle(uint64_t handle) override { channel_->handle.store(handle); }
    [[nodiscard]] bool isTriggerLocalCombineKey() const override { return isTriggerLocalCombineKey_; }
    void setTriggerLocalCombineKey(bool trigger) override { isTriggerLocalCombineKey_ = trigger; }
    [[nodiscard]] bool useMacShortcut() const override { return useMacShortcut_; }
    void setUseMacShortcut(bool use) override { useMacShortcut_ = use; }

    [[nodiscard]] VexoPb_Message makeMessage(const VexoPb_Message& which) override;
    int32_t sendPbControlData(std::string_view data) override;
    int32_t sendPbTextData(std::string_view data) override;
    int32_t sendTextData(std::string_view text) override;

    void startKeyboardListen() override;
    void stopKeyboardListen() override;
    void releaseAllKey() override;
    void stopLocalMonitor() override;

    void enterGameMode(bool isAuto, bool needToast, bool needUpdateConfig) override;
    void exitGameMode(bool isAuto, bool needToast, bool needUpdateConfig,
                      std::optional<Ruvane::Point> fixPointPercent) override;

    // --- The window's pieces.
    void setContainerViewController(ControlEventPage* page) { containerViewController_ = page; }
    [[nodiscard]] ControlEventPage* containerViewController() const { return containerViewController_; }
    // The window's converter; nothing is sent without one.
    void setInputManager(const InputManager* inputManager);
    [[nodiscard]] const InputManager* inputManager() const { return inputManager_; }
    // In place of the converter (tests read the actions as this Mac made them).
    void setEventTransform(std::function<std::string(std::string_view)> transform);
    [[nodiscard]] int64_t sentPbSeq() const { return stamper_.sentPbSeq(); }

    // --- Keys (both roads).
    void createKeyboardListen(bool createWithStart);
    // The tap's callback, for the manager of the key control window; true swallows the event.
    static bool handleKeyboardEvent(const TapEvent& event);
    void handlerKeyboardEvent(int64_t keyCode, bool isPress, bool isModify, uint64_t modifyFlags);
    // press: 1 press each, 0 release each, 2 press each then release in reverse order.
    void sentKeyboardAction(const std::vector<int64_t>& keys, int press);
    void handleNormalCapsLock(int64_t keyCode, uint64_t flags);
    void syncLocalModifierKeys();
    // A trackpad pinch holds Control on both sides while it lasts.
    void setPinchControl(bool down);
    [[nodiscard]] bool isMacShortcutKey(int64_t keyCode) const;
    [[nodiscard]] bool isCommandSubstitutedByControl() const;
    // A shortcut the Mac keeps went down while Command was held: the Command release is then no lone tap.
    void noteKeptShortcutUnderCommand();

    [[nodiscard]] const std::set<int64_t>& modifyKeySet() const { return modifyKeySet_; }
    [[nodiscard]] const std::set<int64_t>& localModifyKeySet() const { return localModifyKeySet_; }
    [[nodiscard]] ControlEventTimer& heartBetaTimer();

    // --- Mouse (see ControlEventManager+Mouse.cpp).
    bool sendMouseMoveAbsolute(double x, double y);
    void sendMouseMoveRelative(int64_t dx, int64_t dy, int64_t speed);
    void sendMouseButton(int index, bool isPress);
    void sendMouseScroll(bool isVertical, int64_t dx, int64_t dy, int64_t multiplier);
    [[nodiscard]] static int64_t mouseButtonCode(int index);

    // --- Game mode (see ControlEventManager+GameMode.cpp).
    void updateCursorPosition(std::optional<Ruvane::Point> percent);
    void handleDidResignKey();
    void handleUserUnlockGameMode();
    void handleFloatingBallAction();
    void handleRecordTipAction();
    void handleInvalidRegion();
    // The game-mode shortcut of either road.
    void toggleGameModeByShortcut(const std::string& logPrefix);

    // --- Process-wide pieces the program installs.
    static void setKeyboardTap(std::shared_ptr<KeyboardTap> tap);
    [[nodiscard]] static KeyboardTap* keyboardTap();
    static void setKeyWindowManagerLookup(KeyWindowManagerLookup lookup);
    // True while any control window is open; the keyboard tap stays until the last one closes.
    static void setControlWindowsOpen(std::function<bool()> anyOpen);
    static void setCursorControl(std::shared_ptr<CursorControl> cursorControl);
    [[nodiscard]] static std::shared_ptr<CursorControl> cursorControl() { return installedCursorControl(); }
    // The desktop keyboard's Caps Lock as the installed tap reads it; nothing without a tap or a reading.
    [[nodiscard]] static std::optional<bool> localCapsLockOn();
    static void setAnalyticsReporter(AnalyticsReporter reporter);

private:
    struct Channel {
        std::atomic<uint64_t> handle{0};
        std::shared_ptr<ControlDataSending> sender;
    };

    void sendAction(const InputActionModel& action, bool interpret);
    void sendKeyAction(const InputActionModel& action, std::string_view logPrefix);
    void sendKeyPress(int64_t keyCode) { sentKeyboardAction({keyCode}, 1); }
    void sendKeyRelease(int64_t keyCode) { sentKeyboardAction({keyCode}, 0); }
    [[nodiscard]] std::optional<int64_t> heldUnsentCommand() const;
    void handleModifierUp(int64_t keyCode);
    bool handleTapEvent(const TapEvent& event);
    [[nodiscard]] static std::shared_ptr<CursorControl> installedCursorControl();
    static void reportGameMode(std::string_view state);
    void runRestore(bool LocalMouse::*flag, std::string_view reason);

    std::set<int64_t> modifyKeySet_;
    std::set<int64_t> localModifyKeySet_;
    std::shared_ptr<Channel> channel_;
    PbSequenceStamper stamper_;
    bool isTriggerLocalCombineKey_ = true;
    bool useMacShortcut_ = true;
    ControlEventPage* containerViewController_ = nullptr;
    const InputManager* inputManager_ = nullptr;
    std::function<std::string(std::string_view)> transform_;
    std::unique_ptr<ControlEventTimer> heartBetaTimer_;
    // What went out in place of the held Command (Control or Command), and whether any key went down under it.
    std::optional<int64_t> commandStandIn_;
    bool keyDownUnderCommand_ = false;
};
