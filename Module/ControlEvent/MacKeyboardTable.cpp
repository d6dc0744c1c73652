/*
 * Looks up the key that a raw integer stands for, and gives nothing when no listed key has that
 * number. C++ offers no way to walk through an enum's cases, so the keys are repeated here in one
 * constant array, which the lookup searches from the front.
 */
#include "Module/ControlEvent/MacKeyboardTable.h"

#include <algorithm>

namespace {

using K = MacKeyboardTable;

// The order follows the enum in the header, so the two can be compared side by side. The search
// does not depend on it, because no two keys share a value.
constexpr std::array kAllKeys = {
    K::kVK_ANSI_A, K::kVK_ANSI_S, K::kVK_ANSI_D, K::kVK_ANSI_F, K::kVK_ANSI_H, K::kVK_ANSI_G, K::kVK_ANSI_Z,
    K::kVK_ANSI_X, K::kVK_ANSI_C, K::kVK_ANSI_V, K::kVK_ANSI_B, K::kVK_ANSI_Q, K::kVK_ANSI_W, K::kVK_ANSI_E,
    K::kVK_ANSI_R, K::kVK_ANSI_Y, K::kVK_ANSI_T, K::kVK_ANSI_1, K::kVK_ANSI_2, K::kVK_ANSI_3, K::kVK_ANSI_4,
    K::kVK_ANSI_6, K::kVK_ANSI_5, K::kVK_ANSI_Equal, K::kVK_ANSI_9, K::kVK_ANSI_7, K::kVK_ANSI_Minus,
    K::kVK_ANSI_8, K::kVK_ANSI_0, K::kVK_ANSI_RightBracket, K::kVK_ANSI_O, K::kVK_ANSI_U,
    K::kVK_ANSI_LeftBracket, K::kVK_ANSI_I, K::kVK_ANSI_P, K::kVK_ANSI_L, K::kVK_ANSI_J, K::kVK_ANSI_Quote,
    K::kVK_ANSI_K, K::kVK_ANSI_Semicolon, K::kVK_ANSI_Backslash, K::kVK_ANSI_Comma, K::kVK_ANSI_Slash,
    K::kVK_ANSI_N, K::kVK_ANSI_M, K::kVK_ANSI_Period, K::kVK_ANSI_Grave, K::kVK_ANSI_KeypadDecimal,
    K::kVK_ANSI_KeypadMultiply, K::kVK_ANSI_KeypadPlus, K::kVK_ANSI_KeypadClear, K::kVK_ANSI_KeypadDivide,
    K::kVK_ANSI_KeypadEnter, K::kVK_ANSI_KeypadMinus, K::kVK_ANSI_KeypadEquals, K::kVK_ANSI_Keypad0,
    K::kVK_ANSI_Keypad1, K::kVK_ANSI_Keypad2, K::kVK_ANSI_Keypad3, K::kVK_ANSI_Keypad4, K::kVK_ANSI_Keypad5,
    K::kVK_ANSI_Keypad6, K::kVK_ANSI_Keypad7, K::kVK_ANSI_Keypad8, K::kVK_ANSI_Keypad9, K::kVK_Return,
    K::kVK_Tab, K::kVK_Space, K::kVK_Delete, K::kVK_Escape, K::kVK_Command, K::kVK_Shift, K::kVK_CapsLock,
    K::kVK_CN_EN, K::kVK_Option, K::kVK_Control, K::kVK_RightCommand, K::kVK_RightShift, K::kVK_RightOption,
    K::kVK_RightControl, K::kVK_Function, K::kVK_F17, K::kVK_VolumeUp, K::kVK_VolumeDown, K::kVK_Mute,
    K::kVK_F18, K::kVK_F19, K::kVK_F20, K::kVK_F5, K::kVK_F6, K::kVK_F7, K::kVK_F3, K::kVK_F8, K::kVK_F9,
    K::kVK_F11, K::kVK_F13, K::kVK_F16, K::kVK_F14, K::kVK_F10, K::kVK_F12, K::kVK_F15, K::kVK_Help,
    K::kVK_Home, K::kVK_PageUp, K::kVK_ForwardDelete, K::kVK_F4, K::kVK_End, K::kVK_F2, K::kVK_PageDown,
    K::kVK_F1, K::kVK_LeftArrow, K::kVK_RightArrow, K::kVK_DownArrow, K::kVK_UpArrow, K::kVK_ISO_Section,
    K::kVK_JIS_Yen, K::kVK_JIS_Underscore, K::kVK_JIS_KeypadComma, K::kVK_JIS_Eisu, K::kVK_JIS_Kana,
};
// Counts this array, not the enum: a key added only to the enum still compiles, but its code then
// converts to nothing.
static_assert(kAllKeys.size() == 120);

} // namespace

// A plain cast would accept any number, since the enum has a fixed underlying type. The search
// turns 0x24 into kVK_Return and 0x34, which no key has, into nothing.
std::optional<MacKeyboardTable> macKeyboardTable(int64_t value) {
    const auto* found =
        std::find_if(kAllKeys.begin(), kAllKeys.end(), [value](K key) { return rawValue(key) == value; });
    if (found == kAllKeys.end())
        return std::nullopt;
    return *found;
}
