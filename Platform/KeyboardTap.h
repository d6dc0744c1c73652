#pragma once

#include <optional>

// The process-wide keyboard capture that takes every key while a control window is key, before the desktop acts
// on it (its own shortcuts included). Its events still reach the window's key handling; the tap only decides
// whether the desktop sees them too. Main thread.
class KeyboardTap {
public:
    virtual ~KeyboardTap() = default;

    // False when the system refuses a capture (no permission, no display); nothing is kept then.
    [[nodiscard]] virtual bool create() = 0;
    // Starts capturing for the current key window; false when the system refused.
    virtual bool enable() = 0;
    virtual void disable() = 0;
    [[nodiscard]] virtual bool isEnabled() const = 0;
    // Asks the user for the permission a capture needs, where the system has such a prompt.
    virtual void requestPermission() = 0;
    // Whether the keyboard's Caps Lock is locked now, whichever program toggled it; nothing where it cannot be read.
    [[nodiscard]] virtual std::optional<bool> capsLockOn() const = 0;
};
