/*
 * Follows modifier and Caps Lock state across calls to turn plain key presses and releases into
 * Mac-style key events. A Linux key code is first mapped with macKeyCodeForEvdev, and translate
 * then takes the Mac code, updates the state and stamps the event with the resulting flags.
 * releasesOfModifiersNotHeld repairs that state when a modifier's release was missed. Calls must
 * come in the order of the key events, since each result depends on the state left by the ones
 * before.
 */
#include "Module/ControlEvent/LocalKeyTranslator.h"

#include "Module/ControlEvent/MacKeyboardTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using K = MacKeyboardTable;

// Linux input-event codes to Mac codes, by physical position.
constexpr std::pair<uint32_t, K> kEvdevToMac[] = {
    {1, K::kVK_Escape},
    {2, K::kVK_ANSI_1},
    {3, K::kVK_ANSI_2},
    {4, K::kVK_ANSI_3},
    {5, K::kVK_ANSI_4},
    {6, K::kVK_ANSI_5},
    {7, K::kVK_ANSI_6},
    {8, K::kVK_ANSI_7},
    {9, K::kVK_ANSI_8},
    {10, K::kVK_ANSI_9},
    {11, K::kVK_ANSI_0},
    {12, K::kVK_ANSI_Minus},
    {13, K::kVK_ANSI_Equal},
    {14, K::kVK_Delete},
    {15, K::kVK_Tab},
    {16, K::kVK_ANSI_Q},
    {17, K::kVK_ANSI_W},
    {18, K::kVK_ANSI_E},
    {19, K::kVK_ANSI_R},
    {20, K::kVK_ANSI_T},
    {21, K::kVK_ANSI_Y},
    {22, K::kVK_ANSI_U},
    {23, K::kVK_ANSI_I},
    {24, K::kVK_ANSI_O},
    {25, K::kVK_ANSI_P},
    {26, K::kVK_ANSI_LeftBracket},
    {27, K::kVK_ANSI_RightBracket},
    {28, K::kVK_Return},
    {29, K::kVK_Control},
    {30, K::kVK_ANSI_A},
    {31, K::kVK_ANSI_S},
    {32, K::kVK_ANSI_D},
    {33, K::kVK_ANSI_F},
    {34, K::kVK_ANSI_G},
    {35, K::kVK_ANSI_H},
    {36, K::kVK_ANSI_J},
    {37, K::kVK_ANSI_K},
    {38, K::kVK_ANSI_L},
    {39, K::kVK_ANSI_Semicolon},
    {40, K::kVK_ANSI_Quote},
    {41, K::kVK_ANSI_Grave},
    {42, K::kVK_Shift},
    {43, K::kVK_ANSI_Backslash},
    {44, K::kVK_ANSI_Z},
    {45, K::kVK_ANSI_X},
    {46, K::kVK_ANSI_C},
    {47, K::kVK_ANSI_V},
    {48, K::kVK_ANSI_B},
    {49, K::kVK_ANSI_N},
    {50, K::kVK_ANSI_M},
    {51, K::kVK_ANSI_Comma},
    {52, K::kVK_ANSI_Period},
    {53, K::kVK_ANSI_Slash},
    {54, K::kVK_RightShift},
    {55, K::kVK_ANSI_KeypadMultiply},
    {56, K::kVK_Option},
    {57, K::kVK_Space},
    {58, K::kVK_CapsLock},
    {59, K::kVK_F1},
    {60, K::kVK_F2},
    {61, K::kVK_F3},
    {62, K::kVK_F4},
    {63, K::kVK_F5},
    {64, K::kVK_F6},
    {65, K::kVK_F7},
    {66, K::kVK_F8},
    {67, K::kVK_F9},
    {68, K::kVK_F10},
    {69, K::kVK_ANSI_KeypadClear},
    {71, K::kVK_ANSI_Keypad7},
    {72, K::kVK_ANSI_Keypad8},
    {73, K::kVK_ANSI_Keypad9},
    {74, K::kVK_ANSI_KeypadMinus},
    {75, K::kVK_ANSI_Keypad4},
    {76, K::kVK_ANSI_Keypad5},
    {77, K::kVK_ANSI_Keypad6},
    {78, K::kVK_ANSI_KeypadPlus},
    {79, K::kVK_ANSI_Keypad1},
    {80, K::kVK_ANSI_Keypad2},
    {81, K::kVK_ANSI_Keypad3},
    {82, K::kVK_ANSI_Keypad0},
    {83, K::kVK_ANSI_KeypadDecimal},
    // The ISO key beside left Shift (< > | in German): sent as the section key, which the device's own keyboard
    // has there; as the grave key it would type what the key left of 1 types.
    {86, K::kVK_ISO_Section},
    {87, K::kVK_F11},
    {88, K::kVK_F12},
    {89, K::kVK_JIS_Underscore},
    {92, K::kVK_JIS_Kana},
    {94, K::kVK_JIS_Eisu},
    {95, K::kVK_JIS_KeypadComma},
    {96, K::kVK_ANSI_KeypadEnter},
    {97, K::kVK_RightControl},
    {98, K::kVK_ANSI_KeypadDivide},
    {100, K::kVK_RightOption},
    {102, K::kVK_Home},
    {103, K::kVK_UpArrow},
    {104, K::kVK_PageUp},
    {105, K::kVK_LeftArrow},
    {106, K::kVK_RightArrow},
    {107, K::kVK_End},
    {108, K::kVK_DownArrow},
    {109, K::kVK_PageDown},
    {110, K::kVK_Help},
    {111, K::kVK_ForwardDelete},
    {113, K::kVK_Mute},
    {114, K::kVK_VolumeDown},
    {115, K::kVK_VolumeUp},
    {117, K::kVK_ANSI_KeypadEquals},
    {124, K::kVK_JIS_Yen},
    {125, K::kVK_Command},
    {126, K::kVK_RightCommand},
    {183, K::kVK_F13},
    {184, K::kVK_F14},
    {185, K::kVK_F15},
    {186, K::kVK_F16},
    {187, K::kVK_F17},
    {188, K::kVK_F18},
    {189, K::kVK_F19},
    {190, K::kVK_F20},
    {138, K::kVK_Help},
};

// Left and right keys share one bit, so a flag alone cannot tell which side is down. Caps Lock has
// no entry here because it is a toggled state, not a held key; translate handles it before asking
// for a bit.
std::optional<uint64_t> modifierBit(int64_t code) {
    switch (static_cast<K>(code)) {
    case K::kVK_Shift:
    case K::kVK_RightShift:
        return MacModifierFlag::kShift;
    case K::kVK_Control:
    case K::kVK_RightControl:
        return MacModifierFlag::kControl;
    case K::kVK_Option:
    case K::kVK_RightOption:
        return MacModifierFlag::kOption;
    case K::kVK_Command:
    case K::kVK_RightCommand:
        return MacModifierFlag::kCommand;
    default:
        return std::nullopt;
    }
}

} // namespace

// Scans the table from the top and returns the first match. Two codes may share a Mac key, as 110
// and 138 both give Help, so the mapping cannot be reversed uniquely. A code without an entry,
// such as 70, gives nothing.
std::optional<int64_t> LocalKeyTranslator::macKeyCodeForEvdev(uint32_t evdevCode) {
    for (const auto& [evdev, key] : kEvdevToMac)
        if (evdev == evdevCode)
            return rawValue(key);
    return std::nullopt;
}

// Rebuilt from the held keys each time instead of being stored. With both Shift keys down,
// releasing one leaves the Shift bit set, because the other key still supplies it.
uint64_t LocalKeyTranslator::flags() const {
    uint64_t flags = MacModifierFlag::kNoModifier;
    for (int64_t code : heldModifiers_)
        flags |= modifierBit(code).value_or(0);
    if (capsLockOn_)
        flags |= MacModifierFlag::kCapsLock;
    return flags;
}

std::optional<LocalKeyEvent> LocalKeyTranslator::translate(int64_t macKeyCode, bool isPress, bool isAutoRepeat,
                                                           std::string characters) {
    // Dropping repeated releases makes a held ordinary key read as several keyDown events, with a
    // keyUp only when a release not marked as a repeat arrives.
    if (isAutoRepeat && !isPress)
        return std::nullopt;
    if (macKeyCode == MacKeyCode::kCapsLock) {
        // The lock changes on the press; the release tells nothing.
        if (!isPress || isAutoRepeat)
            return std::nullopt;
        // Toggled before flags() is called, so the event carries the new state. The toggle is
        // relative: if the desktop's lock was already on at the start, setCapsLockOn has to say so
        // first, or every later event shows it reversed.
        capsLockOn_ = !capsLockOn_;
        return LocalKeyEvent{LocalKeyEvent::Type::flagsChanged, macKeyCode, flags(), {}};
    }
    if (modifierBit(macKeyCode)) {
        if (isPress) {
            // The insert fails when the key is already held, which filters repeated presses even
            // if they are not marked as auto-repeat.
            if (!heldModifiers_.insert(macKeyCode).second)
                return std::nullopt;
        } else if (!heldModifiers_.erase(macKeyCode)) {
            // Its press went elsewhere or was already let go: as a flag change it would read as a press.
            return std::nullopt;
        }
        // A modifier's press and release have the same event type; only the flags and the key code
        // tell them apart. Any characters passed in are dropped.
        return LocalKeyEvent{LocalKeyEvent::Type::flagsChanged, macKeyCode, flags(), {}};
    }
    // Ordinary keys are not tracked, so a release passes through even when its press was never
    // seen here.
    return LocalKeyEvent{isPress ? LocalKeyEvent::Type::keyDown : LocalKeyEvent::Type::keyUp, macKeyCode, flags(),
                         std::move(characters)};
}

std::vector<LocalKeyEvent> LocalKeyTranslator::releasesOfModifiersNotHeld(uint64_t heldFlags,
                                                                          const std::vector<int64_t>& keysHeld) {
    std::vector<LocalKeyEvent> releases;
    // Loops over a copy, because erasing from the set inside the loop would invalidate the
    // iterator in use.
    for (const int64_t code : std::vector<int64_t>(heldModifiers_.begin(), heldModifiers_.end())) {
        // A reported bit spares both sides: if left and right Shift are recorded and the desktop
        // reports Shift, neither is released, as the flag does not say which one is down.
        if (std::find(keysHeld.begin(), keysHeld.end(), code) != keysHeld.end() ||
            (heldFlags & modifierBit(code).value_or(0)) != 0)
            continue;
        // Erased before flags() runs, so each event shows the state after its own release. With
        // Command and Shift recorded, Caps Lock off and nothing held any more, the Command event
        // still carries the Shift bit and the Shift event that follows carries no modifier.
        heldModifiers_.erase(code);
        releases.push_back(LocalKeyEvent{LocalKeyEvent::Type::flagsChanged, code, flags(), {}});
    }
    return releases;
}
