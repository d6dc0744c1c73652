/*
 * Translates iOS key codes and mouse button bits to shared labels and back by scanning two
 * constant tables from the top. Both directions use the same rows, so one new row serves both. Row
 * order matters only where a code appears twice, since the earlier label wins. Lookups change
 * nothing, so one const instance can serve all callers.
 */
#include "Input/Converter/IOSLabelKeycodeConverter.h"

#include "Input/Core/InputTypes.h"

namespace input {

namespace {

// USB HID usages of the keyboard page. PLUS shares 87 (keypad plus) with NUMPAD_ADD, which a code finds second.
constexpr LabelCodeRow kIOSKeyTable[] = {
    {"UNKNOWN", 0},
    {"0", 39},
    {"1", 30},
    {"2", 31},
    {"3", 32},
    {"4", 33},
    {"5", 34},
    {"6", 35},
    {"7", 36},
    {"8", 37},
    {"9", 38},
    {"DPAD_UP", 82},
    {"DPAD_DOWN", 81},
    {"DPAD_LEFT", 80},
    {"DPAD_RIGHT", 79},
    {"VOLUME_UP", 128},
    {"VOLUME_DOWN", 129},
    {"A", 4},
    {"B", 5},
    {"C", 6},
    {"D", 7},
    {"E", 8},
    {"F", 9},
    {"G", 10},
    {"H", 11},
    {"I", 12},
    {"J", 13},
    {"K", 14},
    {"L", 15},
    {"M", 16},
    {"N", 17},
    {"O", 18},
    {"P", 19},
    {"Q", 20},
    {"R", 21},
    {"S", 22},
    {"T", 23},
    {"U", 24},
    {"V", 25},
    {"W", 26},
    {"X", 27},
    {"Y", 28},
    {"Z", 29},
    {"COMMA", 54},
    {"PERIOD", 55},
    {"ALT_LEFT", 226},
    {"ALT_RIGHT", 230},
    {"SHIFT_LEFT", 225},
    {"SHIFT_RIGHT", 229},
    {"TAB", 43},
    {"SPACE", 44},
    {"ENTER", 40},
    {"DEL", 42},
    {"GRAVE", 53},
    {"MINUS", 45},
    {"EQUALS", 46},
    {"LEFT_BRACKET", 47},
    {"RIGHT_BRACKET", 48},
    {"BACKSLASH", 49},
    {"SEMICOLON", 51},
    {"APOSTROPHE", 52},
    {"SLASH", 56},
    {"PLUS", 87},
    {"MENU", 118},
    {"PAGE_UP", 75},
    {"PAGE_DOWN", 78},
    {"ESCAPE", 41},
    {"FORWARD_DEL", 76},
    {"CTRL_LEFT", 224},
    {"CTRL_RIGHT", 228},
    {"CAPS_LOCK", 57},
    {"SCROLL_LOCK", 71},
    {"SYSRQ", 70},
    {"MOVE_HOME", 74},
    {"MOVE_END", 77},
    {"INSERT", 73},
    {"BREAK", 72},
    {"F1", 58},
    {"F2", 59},
    {"F3", 60},
    {"F4", 61},
    {"F5", 62},
    {"F6", 63},
    {"F7", 64},
    {"F8", 65},
    {"F9", 66},
    {"F10", 67},
    {"F11", 68},
    {"F12", 69},
    {"NUM_LOCK", 83},
    {"NUMPAD_0", 98},
    {"NUMPAD_1", 89},
    {"NUMPAD_2", 90},
    {"NUMPAD_3", 91},
    {"NUMPAD_4", 92},
    {"NUMPAD_5", 93},
    {"NUMPAD_6", 94},
    {"NUMPAD_7", 95},
    {"NUMPAD_8", 96},
    {"NUMPAD_9", 97},
    {"NUMPAD_DIVIDE", 84},
    {"NUMPAD_MULTIPLY", 85},
    {"NUMPAD_SUBTRACT", 86},
    {"NUMPAD_ADD", 87},
    {"VOLUME_MUTE", 127},
    {"WINDOW", 227},
};

// One bit per button: primary, secondary, tertiary, back, forward.
constexpr LabelCodeRow kIOSButtonTable[] = {
    {"MOUSE_PRIMARY", 1}, {"MOUSE_SECONDARY", 2}, {"MOUSE_TERTIARY", 4}, {"MOUSE_BACK", 8}, {"MOUSE_FORWARD", 16},
};

} // namespace

// The local static is built on the first call, and C++ guarantees a single initialisation even
// when several threads arrive together.
const IOSLabelKeycodeConverter& IOSLabelKeycodeConverter::GetInstance() {
    static const IOSLabelKeycodeConverter converter;
    return converter;
}

// Code 87 stops at PLUS, so NUMPAD_ADD is never returned; that label leads to 24 in the macOS
// table, not to the 69 of its keypad plus. Code 0 has a row and gives UNKNOWN, while 1 has none
// and gives an empty view.
std::string_view IOSLabelKeycodeConverter::GetLabelByKeyCode(int32_t keyCode) const {
    return labelForCode(kIOSKeyTable, keyCode);
}

// The whole number is compared, not single bits: 4 gives MOUSE_TERTIARY, but 3, two buttons
// together, matches no row and gives an empty view.
std::string_view IOSLabelKeycodeConverter::GetLabelByButtonCode(int32_t buttonCode) const {
    return labelForCode(kIOSButtonTable, buttonCode);
}

int32_t IOSLabelKeycodeConverter::GetButtonCodeByLabel(std::string_view label) const {
    return codeForLabel(kIOSButtonTable, label, kNoButtonCode);
}

// UNKNOWN is an ordinary row and gives 0, whereas F14 has no row and gives kNoKeyCode. Lower-case
// "a" finds nothing, although "A" gives 4.
int32_t IOSLabelKeycodeConverter::GetKeyCodeByLabel(std::string_view label) const {
    return codeForLabel(kIOSKeyTable, label, kNoKeyCode);
}

// The rows have static storage, so the span may be kept; their order is the order of lookup.
std::span<const LabelCodeRow> IOSLabelKeycodeConverter::keyTable() {
    return kIOSKeyTable;
}

std::span<const LabelCodeRow> IOSLabelKeycodeConverter::buttonTable() {
    return kIOSButtonTable;
}

} // namespace input
