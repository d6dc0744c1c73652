#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventPage.h"
#include "Module/ControlEvent/ControlEventViewModel.h"
#include "Module/ControlEvent/MacKeyboardTable.h"

#include <array>

namespace {

constexpr uint64_t kCommand = MacModifierFlag::kCommand;
constexpr uint64_t kCommandControl = MacModifierFlag::kCommand | MacModifierFlag::kControl;
constexpr uint64_t kCommandOption = MacModifierFlag::kCommand | MacModifierFlag::kOption;
constexpr uint64_t kFunction = MacModifierFlag::kFunction;

enum class MenuAction { none, fullScreen, floatingBall, previousScreen, nextScreen, fullScreenLogOnly };

struct KeptShortcut {
    uint64_t flags;
    int64_t keyCode;
    MenuAction action;
};

// Shortcuts the desktop and our menus keep; some of them the view runs itself. The menu's own pass on to the menu's
// key handling, which acts on them once, while the window that got the key is still the key window.
constexpr std::array<KeptShortcut, 13> kKeptShortcuts = {{
    {kCommand, 4, MenuAction::none},
    {kCommand, 12, MenuAction::none},
    {kCommand, 13, MenuAction::none},
    {kCommand, 42, MenuAction::none},
    {kCommand, 46, MenuAction::none},
    {kCommandControl, 3, MenuAction::fullScreen},
    {kCommandControl, 5, MenuAction::floatingBall},
    {kCommandControl, 11, MenuAction::previousScreen},
    {kCommandControl, 45, MenuAction::nextScreen},
    {kCommandControl, 12, MenuAction::none},
    {kCommandOption, 4, MenuAction::none},
    {kFunction, 3, MenuAction::fullScreenLogOnly},
    {kFunction, 5, MenuAction::floatingBall},
}};

} // namespace

bool ControlEventViewModel::handleLocalKeyEvent(const LocalKeyEvent& event, bool controlWindowIsKey) {
    if (!controlWindowIsKey)
        return false;
    if (checkIsNeedIgnore(event) || checkMenuShortCut(event))
        return false;
    switch (event.type) {
    case LocalKeyEvent::Type::keyDown:
        localKeyDown(event);
        break;
    case LocalKeyEvent::Type::flagsChanged:
        if (event.keyCode == MacKeyCode::kCapsLock) {
            Log::debug("Keyboard-大小写切换");
            if (controlEventManager_)
                controlEventManager_->handleNormalCapsLock(event.keyCode, event.flags);
        } else {
            localFlagsChanged(event);
        }
        break;
    case LocalKeyEvent::Type::keyUp:
        localKeyUp(event);
        break;
    }
    return true;
}

bool ControlEventViewModel::checkIsNeedIgnore(const LocalKeyEvent& event) {
    if (event.type != LocalKeyEvent::Type::flagsChanged || event.flags != 0 || event.keyCode != 0)
        return false;
    Log::verbose("ControlEventView modifierFlags:0 + keyCode:0， 空事件，被过滤掉");
    if (controlEventManager_)
        controlEventManager_->releaseAllKey();
    return true;
}

bool ControlEventViewModel::checkMenuShortCut(const LocalKeyEvent& event) {
    if (event.type == LocalKeyEvent::Type::flagsChanged)
        return false;
    // The modifiers may be let go first, or the window changed meanwhile (full screen) and its key state started
    // over: the release no longer matches, yet the device never saw the press.
    if (event.type == LocalKeyEvent::Type::keyUp && keptKeysDown_.erase(event.keyCode))
        return true;
    const uint64_t flags = event.flags & ~MacModifierFlag::kDeviceDependentMask;
    const KeptShortcut* match = nullptr;
    for (const auto& shortcut : kKeptShortcuts)
        if (shortcut.flags == flags && shortcut.keyCode == event.keyCode) {
            match = &shortcut;
            break;
        }
    if (!match) {
        if (event.type == LocalKeyEvent::Type::keyDown)
            keptKeysDown_.erase(event.keyCode);
        return false;
    }
    if (event.type != LocalKeyEvent::Type::keyDown)
        return true;
    keptKeysDown_.insert(event.keyCode);
    if (controlEventManager_)
        controlEventManager_->noteKeptShortcutUnderCommand();
    ControlEventPage* page = containerViewController_;
    switch (match->action) {
    case MenuAction::none:
        break;
    case MenuAction::fullScreen:
        Log::verbose("ControlEventView command + control + F 触发全屏");
        if (page && !page->isFullScreenAnimating())
            page->toggleFullScreen();
        break;
    case MenuAction::floatingBall:
        Log::verbose(flags == kFunction ? "ControlEventView fn + G 隐藏悬浮球"
                                        : "ControlEventView command + control + G 隐藏悬浮球");
        toggleFloatingBallHidden();
        break;
    case MenuAction::previousScreen:
        Log::verbose("ControlEventView command + control + B 向前切换屏幕");
        switchScreen(false);
        break;
    case MenuAction::nextScreen:
        Log::verbose("ControlEventView command + control + N 向后切换屏幕");
        switchScreen(true);
        break;
    case MenuAction::fullScreenLogOnly:
        Log::verbose("ControlEventView fn + F 触发全屏");
        break;
    }
    return true;
}

bool ControlEventViewModel::tapHandlesKeys() const {
    return controlEventManager_ && !controlEventManager_->isTriggerLocalCombineKey() &&
           ControlEventManager::keyboardTap() != nullptr;
}

void ControlEventViewModel::localKeyDown(const LocalKeyEvent& event) {
    if (!containerViewController_)
        return;
    if (!controlEventManager_) {
        Log::error("未找到ControlEventManager");
        return;
    }
    constexpr uint64_t kGameModeFlags = MacModifierFlag::kControl | MacModifierFlag::kOption;
    const bool isReturn = event.characters == "\r" || event.keyCode == MacKeyCode::kReturn;
    if (isReturn && (event.flags & kGameModeFlags) == kGameModeFlags) {
        controlEventManager_->toggleGameModeByShortcut("控制页-鼠标-LocalMouse-本地键盘检查到了-");
        return;
    }
    if (tapHandlesKeys())
        return;
    controlEventManager_->handlerKeyboardEvent(event.keyCode, true, false, event.flags);
}

void ControlEventViewModel::localKeyUp(const LocalKeyEvent& event) {
    if (!controlEventManager_) {
        Log::error("未找到ControlEventManager");
        return;
    }
    if (controlEventManager_->isTriggerLocalCombineKey()) {
        controlEventManager_->handlerKeyboardEvent(event.keyCode, false, false, event.flags);
        return;
    }
    if (tapHandlesKeys())
        return;
    // The tap road without a tap: keys go this way, and each release tries the tap again.
    controlEventManager_->handlerKeyboardEvent(event.keyCode, false, false, event.flags);
    controlEventManager_->releaseAllKey();
    controlEventManager_->startKeyboardListen();
}

void ControlEventViewModel::localFlagsChanged(const LocalKeyEvent& event) {
    if (!controlEventManager_) {
        Log::error("未找到ControlEventManager");
        return;
    }
    if (controlEventManager_->isTriggerLocalCombineKey()) {
        modifyAction(event);
        return;
    }
    if (tapHandlesKeys())
        return;
    modifyAction(event);
    if (event.flags == MacModifierFlag::kNoModifier) {
        controlEventManager_->releaseAllKey();
        controlEventManager_->startKeyboardListen();
    }
}

void ControlEventViewModel::modifyAction(const LocalKeyEvent& event) {
    if (!controlEventManager_) {
        Log::error("未找到ControlEventManager");
        return;
    }
    if (event.keyCode == MacKeyCode::kInputSource && event.flags == MacModifierFlag::kNoModifier)
        controlEventManager_->handlerKeyboardEvent(MacKeyCode::kCapsLock, false, true,
                                                   MacModifierFlag::kNoModifier | MacModifierFlag::kCapsLock);
    controlEventManager_->handlerKeyboardEvent(event.keyCode, false, true, event.flags);
}

void ControlEventViewModel::toggleFloatingBallHidden() {
    ControlEventPage* page = containerViewController_;
    if (!page || !page->customVideoConfig())
        return;
    const std::string key = page->deviceKey();
    bool wasHidden = false;
    KeyValueStorageManager::shared().hiddenFloatingBall.modify([&](auto& values) {
        auto found = values.find(key);
        wasHidden = found != values.end() && found->second;
        values[key] = !wasHidden;
    });
    Log::verbose("菜单-刷新整个菜单-FN+h");
    page->floatingBallHiddenChanged(wasHidden);
}

void ControlEventViewModel::switchScreen(bool isNext) {
    if (containerViewController_ && containerViewController_->customVideoConfig())
        containerViewController_->switchScreen(isNext);
}
