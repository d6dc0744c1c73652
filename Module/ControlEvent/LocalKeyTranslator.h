#pragma once

#include "Module/ControlEvent/ControlEventViewModel.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Turns the desktop's key presses and releases into the key events of the local key monitor: the Mac code of the
// physical key, modifier keys as flag changes, and the Mac modifier flags after the event. The desktop only
// reports modifier keys as ordinary keys, so the held modifiers and the Caps Lock state are followed here.
class LocalKeyTranslator final {
public:
    // The Mac code of a Linux input-event key code; nothing for keys the Mac keyboard has no code for.
    [[nodiscard]] static std::optional<int64_t> macKeyCodeForEvdev(uint32_t evdevCode);

    // Nothing for auto-repeated releases and repeated modifier presses.
    [[nodiscard]] std::optional<LocalKeyEvent> translate(int64_t macKeyCode, bool isPress, bool isAutoRepeat,
                                                         std::string characters);
    void setCapsLockOn(bool on) { capsLockOn_ = on; }
    [[nodiscard]] bool capsLockOn() const { return capsLockOn_; }
    [[nodiscard]] uint64_t flags() const;
    // Forgets held modifiers (focus loss: their releases go elsewhere).
    void reset() { heldModifiers_.clear(); }
    // The modifiers followed here as held that the keyboard no longer holds, each as the flag change of its
    // release, in turn: `heldFlags` are the modifiers the desktop reports held with an event (Mac flags), besides
    // `keysHeld`, keys known held whatever the flags say (the event's own key, whose own change the state does not
    // show yet). A release the program never saw (the window manager took the keys, or the focus went away and came
    // back meanwhile) would otherwise leave the key held on the device.
    [[nodiscard]] std::vector<LocalKeyEvent> releasesOfModifiersNotHeld(uint64_t heldFlags,
                                                                        const std::vector<int64_t>& keysHeld);

private:
    std::set<int64_t> heldModifiers_;
    bool capsLockOn_ = false;
};
