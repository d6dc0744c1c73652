/*
 * Turns key events into key actions for the remote device. A tap event goes from
 * handleKeyboardEvent to the manager of the key window, then through handleTapEvent and
 * handlerKeyboardEvent to sentKeyboardAction, which sends it and tells the heart-beat timer. Two
 * sets drive the decisions: localModifyKeySet_ holds the modifiers down on this Mac, modifyKeySet_
 * those the remote side was told are down. They differ mostly for Command, which is held back
 * under useMacShortcut_ until another key decides what goes out for it. The tap and the installed
 * callbacks are shared by all managers, the key state is not.
 */
#include "Module/ControlEvent/ControlEventManager.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Input/InputManager.h"
#include "Module/ControlEvent/ControlEventPage.h"
#include "Module/ControlEvent/ControlEventTimer.h"
#include "Module/ControlEvent/InputActionModel.h"
#include "Module/ControlEvent/MacKeyboardTable.h"
#include "Platform/CursorControl.h"
#include "Platform/KeyboardTap.h"
#include "Proto/VexoPb.h"

#include <algorithm>

namespace {

// One state for all managers in the process. It has no lock and relies on being used from the main
// thread.
struct ProcessWide {
    std::shared_ptr<KeyboardTap> tap;
    // The tap exists once created successfully; it is kept for later starts.
    bool tapCreated = false;
    ControlEventManager::KeyWindowManagerLookup keyWindowManager;
    std::function<bool()> controlWindowsOpen;
    std::shared_ptr<CursorControl> cursorControl;
    ControlEventManager::AnalyticsReporter analytics;
};

ProcessWide& processWide() {
    static ProcessWide state;
    return state;
}

bool isCommand(int64_t keyCode) {
    return keyCode == MacKeyCode::kCommand || keyCode == MacKeyCode::kRightCommand;
}

} // namespace

// The channel is a shared object of its own so that the heart-beat callback can refer to it
// without holding the manager.
ControlEventManager::ControlEventManager(std::shared_ptr<ControlDataSending> sender)
    : channel_(std::make_shared<Channel>()) {
    channel_->sender = std::move(sender);
}

ControlEventManager::~ControlEventManager() = default;

// The lambda keeps the raw pointer, so the input manager must outlive its use here, or be replaced
// by another call, with null if there is no successor. A transform given through setEventTransform
// is overwritten.
void ControlEventManager::setInputManager(const InputManager* inputManager) {
    inputManager_ = inputManager;
    transform_ = nullptr;
    if (inputManager)
        transform_ = [inputManager](std::string_view text) { return inputManager->transformEvent(text); };
}

void ControlEventManager::setEventTransform(std::function<std::string(std::string_view)> transform) {
    transform_ = std::move(transform);
}

// --- Process-wide pieces.

void ControlEventManager::setKeyboardTap(std::shared_ptr<KeyboardTap> tap) {
    processWide().tap = std::move(tap);
    // A new tap counts as not created, so keyboardTap() gives null until createKeyboardListen
    // succeeds.
    processWide().tapCreated = false;
}

KeyboardTap* ControlEventManager::keyboardTap() {
    return processWide().tapCreated ? processWide().tap.get() : nullptr;
}

std::optional<bool> ControlEventManager::localCapsLockOn() {
    // Asks the installed tap directly, not through keyboardTap(), so a reading is possible before
    // the tap has been created.
    const auto& tap = processWide().tap;
    return tap ? tap->capsLockOn() : std::nullopt;
}

void ControlEventManager::setKeyWindowManagerLookup(KeyWindowManagerLookup lookup) {
    processWide().keyWindowManager = std::move(lookup);
}

void ControlEventManager::setControlWindowsOpen(std::function<bool()> anyOpen) {
    processWide().controlWindowsOpen = std::move(anyOpen);
}

void ControlEventManager::setCursorControl(std::shared_ptr<CursorControl> cursorControl) {
    processWide().cursorControl = std::move(cursorControl);
}

void ControlEventManager::setAnalyticsReporter(AnalyticsReporter reporter) {
    processWide().analytics = std::move(reporter);
}

// --- The heart-beat.

ControlEventTimer& ControlEventManager::heartBetaTimer() {
    // Built on first use, with the send callback set before anyone gets the timer.
    if (!heartBetaTimer_) {
        heartBetaTimer_ = std::make_unique<ControlEventTimer>();
        // Ticks come from a worker thread. The weak pointer lets a late tick find the channel
        // gone, and a successful lock keeps the channel alive for the whole send; capturing the
        // manager would give neither.
        std::weak_ptr<Channel> weak = channel_;
        heartBetaTimer_->setSendContent([weak](const std::string& text) {
            auto channel = weak.lock();
            if (!channel)
                return;
            const uint64_t handle = channel->handle.load();
            if (handle != 0)
                channel->sender->sendControlData(text, handle);
        });
    }
    return *heartBetaTimer_;
}

// --- Keyboard tap.

void ControlEventManager::createKeyboardListen(bool createWithStart) {
    Log::info("createKeyboardListen");
    auto& state = processWide();
    // On failure the permission is requested and nothing is started. There is no retry here; the
    // next startKeyboardListen comes back to this point as long as no tap has been created.
    if (!state.tap || !state.tap->create()) {
        Log::error("开启键盘监听失败");
        if (state.tap)
            state.tap->requestPermission();
        return;
    }
    // Must be set before the start below: startKeyboardListen calls back into this method while
    // keyboardTap() is null, and the flag is what ends that loop.
    state.tapCreated = true;
    if (createWithStart)
        startKeyboardListen();
}

void ControlEventManager::startKeyboardListen() {
    Log::info("startKeyboardListen");
    auto* tap = keyboardTap();
    if (!tap) {
        createKeyboardListen(true);
        return;
    }
    if (!tap->isEnabled())
        tap->enable();
}

void ControlEventManager::stopKeyboardListen() {
    auto& state = processWide();
    // The tap serves all control windows, so it stays on while one of them is open.
    if (state.controlWindowsOpen && state.controlWindowsOpen())
        return;
    auto* tap = keyboardTap();
    if (!tap || !tap->isEnabled())
        return;
    tap->disable();
    // With the tap off, no key-up will arrive from it, so the modifiers the remote side still
    // holds are released here.
    for (int64_t code : std::vector<int64_t>(modifyKeySet_.begin(), modifyKeySet_.end()))
        sentKeyboardAction({code}, 0);
    modifyKeySet_.clear();
    Log::info("stopKeyboardListen");
}

bool ControlEventManager::handleKeyboardEvent(const TapEvent& event) {
    auto& lookup = processWide().keyWindowManager;
    // Without a lookup or a key control window the event is not swallowed and stays with the Mac.
    ControlEventManager* manager = lookup ? lookup() : nullptr;
    if (!manager)
        return false;
    return manager->handleTapEvent(event);
}

bool ControlEventManager::handleTapEvent(const TapEvent& event) {
    // While this is set the Mac keeps its own key combinations. It starts out true, so a new
    // manager takes no tap events until the session turns it off.
    if (isTriggerLocalCombineKey_)
        return false;
    switch (event.type) {
    case TapEvent::Type::flagsChanged:
        if (event.keyCode == MacKeyCode::kCapsLock) {
            handleNormalCapsLock(event.keyCode, event.flags);
            return true;
        }
        // A Caps Lock event is fed in ahead of the key itself. It carries the lock bit so that it
        // does not look like the end of all modifiers; the call that follows has no flags and ends
        // in releaseAllKey, which clears both sets.
        if (event.keyCode == MacKeyCode::kInputSource && event.flags == MacModifierFlag::kNoModifier)
            handlerKeyboardEvent(MacKeyCode::kCapsLock, false, true,
                                 MacModifierFlag::kNoModifier | MacModifierFlag::kCapsLock);
        handlerKeyboardEvent(event.keyCode, false, true, event.flags);
        return true;
    case TapEvent::Type::keyUp:
        handlerKeyboardEvent(event.keyCode, false, false, event.flags);
        return true;
    case TapEvent::Type::keyDown: {
        constexpr uint64_t kGameModeFlags = MacModifierFlag::kControl | MacModifierFlag::kOption;
        // Both Control and Option must be down, and further modifiers do not prevent the match.
        // The key press is swallowed and not sent on.
        if (event.keyCode == MacKeyCode::kReturn && (event.flags & kGameModeFlags) == kGameModeFlags) {
            toggleGameModeByShortcut("控制页-鼠标-LocalMouse-更底层事件检查到了-");
            return true;
        }
        handlerKeyboardEvent(event.keyCode, true, false, event.flags);
        return true;
    }
    case TapEvent::Type::other:
        return false;
    }
    return false;
}

void ControlEventManager::toggleGameModeByShortcut(const std::string& logPrefix) {
    if (!containerViewController_)
        return;
    LocalMouse& mouse = containerViewController_->localMouse();
    // Leaving marks a restore for handleUserUnlockGameMode, after the exit itself has run.
    // Entering first drops these three pending restores, so that none of them later overrides the
    // mode the user just chose.
    if (mouse.inGameMode()) {
        exitGameMode(false, false, true, std::nullopt);
        mouse.needHandleUserUnlockGameMode = true;
        containerViewController_->useSystemCursor();
        Log::info(logPrefix + "，要注意下次点击需要恢复");
        return;
    }
    mouse.needHandleControlWindowDidResignKey = false;
    mouse.needHandleUserUnlockGameMode = false;
    mouse.needHandleFloatingBallAction = false;
    enterGameMode(false, true, true);
}

// --- Key state.

std::optional<int64_t> ControlEventManager::heldUnsentCommand() const {
    // A Command counts as unsent when it is held locally but missing from modifyKeySet_. With
    // useMacShortcut_ off it is sent as soon as it goes down, so there is nothing to find.
    if (!useMacShortcut_)
        return std::nullopt;
    for (int64_t code : localModifyKeySet_)
        if (isCommand(code) && !modifyKeySet_.contains(code))
            return code;
    return std::nullopt;
}

bool ControlEventManager::isMacShortcutKey(int64_t keyCode) const {
    if (!useMacShortcut_)
        return false;
    const bool shortcutKey = std::any_of(kMacShortcutKeys.begin(), kMacShortcutKeys.end(),
                                         [keyCode](MacKeyboardTable key) { return rawValue(key) == keyCode; });
    const bool commandHeld = std::any_of(localModifyKeySet_.begin(), localModifyKeySet_.end(), isCommand);
    return shortcutKey && commandHeld;
}

bool ControlEventManager::isCommandSubstitutedByControl() const {
    // True only while the Control sent for Command is still down remotely and a Command is still
    // held here; a Control pressed by the user alone does not qualify.
    return useMacShortcut_ && commandStandIn_ == MacKeyCode::kControl && modifyKeySet_.contains(MacKeyCode::kControl) &&
           std::any_of(localModifyKeySet_.begin(), localModifyKeySet_.end(), isCommand);
}

void ControlEventManager::noteKeptShortcutUnderCommand() {
    if (std::any_of(localModifyKeySet_.begin(), localModifyKeySet_.end(), isCommand))
        keyDownUnderCommand_ = true;
}

// Ordinary keys use isPress; for modifiers it is ignored. Example with useMacShortcut_ on and a
// key from kMacShortcutKeys: Command down is only noted locally, the key down sends Control and
// then the key, the key up sends its release, and Command up releases Control.
void ControlEventManager::handlerKeyboardEvent(int64_t keyCode, bool isPress, bool isModify, uint64_t modifyFlags) {
    if (keyCode == MacKeyCode::kFunction)
        return;

    if (!isModify) {
        if (isPress) {
            if (std::any_of(localModifyKeySet_.begin(), localModifyKeySet_.end(), isCommand))
                keyDownUnderCommand_ = true;
            if (heldUnsentCommand()) {
                // The Command chord goes out as Control for the shortcuts the remote side knows by Control.
                const int64_t standIn = isMacShortcutKey(keyCode) ? MacKeyCode::kControl : MacKeyCode::kCommand;
                Log::verbose(standIn == MacKeyCode::kControl
                                 ? "键盘-处理-普通键-修饰键满足Mac使用快捷键-立马按下一个Control键"
                                 : "键盘-处理-普通键-修饰键不满Mac使用快捷键-立马按下一个Command(win)键");
                modifyKeySet_.insert(standIn);
                commandStandIn_ = standIn;
                sendKeyPress(standIn);
            }
            Log::verbose("键盘-处理-普通键-发送普通键按下");
            sendKeyPress(keyCode);
        } else {
            Log::verbose("键盘-处理-普通键-发送普通键抬起");
            sendKeyRelease(keyCode);
        }
        return;
    }

    // A modifier event does not say whether the key went down or up. A key already in the local
    // set is therefore taken as going up, any other as going down.
    if (localModifyKeySet_.contains(keyCode)) {
        handleModifierUp(keyCode);
    } else {
        // Key code 0 without flags is no real key; it is used as a signal to let go of everything.
        if (modifyFlags == MacModifierFlag::kNoModifier && keyCode == 0) {
            Log::verbose("键盘-处理-修饰键-是空事件-不处理");
            releaseAllKey();
            return;
        }
        // Checked before the insert, so a Command going down does not count itself.
        if (std::any_of(localModifyKeySet_.begin(), localModifyKeySet_.end(), isCommand))
            keyDownUnderCommand_ = true;
        localModifyKeySet_.insert(keyCode);
        // Nothing is sent yet: whether this becomes Control, Command or a lone tap depends on what
        // follows. The notes of an earlier Command are reset for it.
        if (isCommand(keyCode) && useMacShortcut_) {
            Log::verbose("键盘-处理-修饰键-是是重叠的Command键-记录到本地，不发");
            commandStandIn_.reset();
            keyDownUnderCommand_ = false;
        } else {
            Log::verbose("键盘-处理-修饰键-不是重叠的Command键-马上发送按键");
            modifyKeySet_.insert(keyCode);
            sendKeyPress(keyCode);
        }
    }

    // No flags means no modifier is held any more, so state left by a missed key-up is cleaned up
    // here. Ordinary keys the timer still lists are released too.
    if (modifyFlags == MacModifierFlag::kNoModifier) {
        Log::verbose("键盘-处理-修饰键-发现完成标志");
        releaseAllKey();
    }
}

// The order of the cases matters: first a key the remote side knows under its own code, then a
// Command that went out as something else, then a Command used only with keys that stayed local.
// What remains was never sent, such as a Command pressed and released alone, and goes out now as a
// full tap.
void ControlEventManager::handleModifierUp(int64_t keyCode) {
    if (modifyKeySet_.contains(keyCode)) {
        Log::verbose("键盘-处理-修饰键-本地有，远端有，发送抬起操作");
        sendKeyRelease(keyCode);
        modifyKeySet_.erase(keyCode);
    } else if (isCommand(keyCode) && commandStandIn_ && modifyKeySet_.contains(*commandStandIn_)) {
        // Release what went out in place of this Command.
        Log::verbose("键盘-处理-修饰键-本地按command，又按了一个Mac组合键，然后又放手了");
        const int64_t standIn = *commandStandIn_;
        sendKeyRelease(standIn);
        modifyKeySet_.erase(standIn);
    } else if (isCommand(keyCode) && keyDownUnderCommand_) {
        // A chord whose keys stayed local (a kept shortcut) is no Command tap.
    } else {
        Log::verbose("键盘-处理-修饰键-默认操作，马上按下又松手");
        sentKeyboardAction({keyCode}, 2);
    }
    // Erased only after the cases above, then the Command notes are reset so that the next Command
    // starts fresh.
    localModifyKeySet_.erase(keyCode);
    if (isCommand(keyCode)) {
        commandStandIn_.reset();
        keyDownUnderCommand_ = false;
    }
}

void ControlEventManager::sendKeyAction(const InputActionModel& action, std::string_view logPrefix) {
    // An action that cannot be encoded is neither logged nor sent. The log line is written even
    // when handle 0 stops the send.
    auto text = action.encodedForRemote(transform_, true);
    if (!text)
        return;
    // Key codes never reach the log: the kind of action only.
    Log::debug(std::string(logPrefix) + std::string(InputActionModel::actionText(action.kind())));
    const uint64_t handle = channel_->handle.load();
    if (handle != 0)
        channel_->sender->sendControlData(*text, handle);
}

void ControlEventManager::sentKeyboardAction(const std::vector<int64_t>& keys, int press) {
    if (keys.empty())
        return;
    // With keys A and B, press 2 sends A down, B down, B up, A up, so the chord closes in reverse.
    // A value other than 1 or 2 takes the release path at the end.
    if (press == 1 || press == 2) {
        for (int64_t code : keys)
            sendKeyAction(InputActionModel::keyPress(code), "Keyboard-sentKeyboardAction-pressJson-");
        heartBetaTimer().updatePressKeys(keys, true);
        if (press == 1)
            return;
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            sendKeyAction(InputActionModel::keyRelease(*it), "Keyboard-sentKeyboardAction-releaseJson-1-");
        heartBetaTimer().updatePressKeys(keys, false);
        return;
    }
    for (int64_t code : keys)
        sendKeyAction(InputActionModel::keyRelease(code), "Keyboard-sentKeyboardAction-releaseJson-2-");
    heartBetaTimer().updatePressKeys(keys, false);
}

// The releases come from the timer's map, not from the two sets, because the map also covers
// ordinary keys.
void ControlEventManager::releaseAllKey() {
    Log::debug("Keyboard-releaseAllKey");
    modifyKeySet_.clear();
    localModifyKeySet_.clear();
    commandStandIn_.reset();
    keyDownUnderCommand_ = false;
    auto& timer = heartBetaTimer();
    // Uses sendKeyAction directly: sentKeyboardAction would call updatePressKeys on the timer
    // while its map is being walked.
    for (int64_t code : timer.pressKeyValueMap)
        sendKeyAction(InputActionModel::keyRelease(code), "Keyboard-sentKeyboardAction-主动释放当前所有键-");
    timer.pressKeyValueMap.clear();
    timer.mouseKeyValueMap.clear();
    // Comes after both maps are emptied, so the timer decides on the final state.
    timer.checkStopHeartBeat();
}

void ControlEventManager::syncLocalModifierKeys() {
    // Sends modifiers that are only known locally, such as a held-back Command. Once in
    // modifyKeySet_, that Command is released under its own code by handleModifierUp.
    for (int64_t code : std::vector<int64_t>(localModifyKeySet_.begin(), localModifyKeySet_.end())) {
        if (modifyKeySet_.contains(code))
            continue;
        sendKeyPress(code);
        modifyKeySet_.insert(code);
    }
}

void ControlEventManager::setPinchControl(bool down) {
    sentKeyboardAction({MacKeyCode::kControl}, down ? 1 : 0);
    // No key event stands behind a pinch, so both sets are changed by hand to match what was just
    // sent.
    if (down) {
        localModifyKeySet_.insert(MacKeyCode::kControl);
        modifyKeySet_.insert(MacKeyCode::kControl);
    } else {
        localModifyKeySet_.erase(MacKeyCode::kControl);
        modifyKeySet_.erase(MacKeyCode::kControl);
    }
}

// Sends the resulting lock state instead of a key press, so the remote side can follow it even if
// the two had drifted apart. The key code is not used, and the message does not pass through
// makeMessage: seq and timestamp stay 0.
void ControlEventManager::handleNormalCapsLock(int64_t, uint64_t flags) {
    VexoPb_Message message;
    message.set_seq(0);
    message.set_timestamp(0);
    auto* action = message.mutable_simple_action();
    action->set_action(vexo_pb::SimpleAction::ACTION_TYPE_KEY_TOGGLE);
    action->set_args("");
    auto* toggle = action->mutable_key_toggle();
    toggle->set_key_type(vexo_pb::ActionKeyToggle::CAPS_LOCK);
    // The lock bit tells the state; other modifiers held at the same time do not turn it on.
    toggle->set_toggle((flags & MacModifierFlag::kCapsLock) ? vexo_pb::ActionKeyToggle::ON
                                                            : vexo_pb::ActionKeyToggle::OFF);
    Log::verbose("Keyboard-大小写切换-发送pb数据-simpleAction-keyToggle");
    std::string bytes;
    if (!message.SerializeToString(&bytes))
        return;
    (void)sendPbControlData(bytes);
}

void ControlEventManager::stopLocalMonitor() {
    Log::info("stopLocalMonitor");
    if (containerViewController_)
        containerViewController_->stopInputViewMonitor();
}

// --- Stamped messages and the other channels.

VexoPb_Message ControlEventManager::makeMessage(const VexoPb_Message& which) {
    // Stamps a copy, so the caller's message stays unchanged.
    VexoPb_Message message = which;
    stamper_.stamp(message);
    return message;
}

int32_t ControlEventManager::sendPbControlData(std::string_view data) {
    // Read once, so the check and the send use the same value. With handle 0 the sender is not
    // called and the result is 22200; the two sends below do the same.
    const uint64_t handle = channel_->handle.load();
    if (handle == 0)
        return 22200;
    return channel_->sender->sendPbControlData(data, handle);
}

int32_t ControlEventManager::sendPbTextData(std::string_view data) {
    const uint64_t handle = channel_->handle.load();
    if (handle == 0)
        return 22200;
    return channel_->sender->sendPbTextData(data, handle);
}

int32_t ControlEventManager::sendTextData(std::string_view text) {
    const uint64_t handle = channel_->handle.load();
    if (handle == 0)
        return 22200;
    return channel_->sender->sendTextData(text, handle);
}

std::shared_ptr<CursorControl> ControlEventManager::installedCursorControl() {
    return processWide().cursorControl;
}

void ControlEventManager::reportGameMode(std::string_view state) {
    constexpr std::string_view kEvent = "click_video_menu_game_mouse";
    // An installed reporter takes the place of StatisticsEvent; an event goes to one of them, not
    // both.
    if (processWide().analytics) {
        processWide().analytics(kEvent, state);
        return;
    }
    StatisticsEvent::report(kEvent, {{StatisticParamKey::state_string, std::string(state)}});
}
