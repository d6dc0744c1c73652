/*
 * Translates macOS virtual key codes and mouse button bits to shared labels and back. Both
 * directions scan the same constant rows from the top, so a code shared by two labels leads back
 * to the earlier one only. Zero is a real key here, so a missing entry is reported by an empty
 * label or a named constant. The converter holds no data of its own, and one shared instance
 * serves every lookup.
 */
#include "Input/Converter/MACLabelKeycodeConverter.h"

#include "Input/Core/InputTypes.h"

namespace input {

namespace {

// macOS virtual key codes. UNKNOWN is -1; SYSRQ, INSERT and NUM_LOCK sit on F13, Help and keypad Clear; PLUS
// shares 24 with EQUALS, which a code finds first. There is no F13 row.
constexpr LabelCodeRow kMACKeyTable[] = {
    {"UNKNOWN", -1},
    {"0", 29},
    {"1", 18},
    {"2", 19},
    {"3", 20},
    {"4", 21},
    {"5", 23},
    {"6", 22},
    {"7", 26},
    {"8", 28},
    {"9", 25},
    {"DPAD_UP", 126},
    {"DPAD_DOWN", 125},
    {"DPAD_LEFT", 123},
    {"DPAD_RIGHT", 124},
    {"VOLUME_UP", 72},
    {"VOLUME_DOWN", 73},
    {"A", 0},
    {"B", 11},
    {"C", 8},
    {"D", 2},
    {"E", 14},
    {"F", 3},
    {"G", 5},
    {"H", 4},
    {"I", 34},
    {"J", 38},
    {"K", 40},
    {"L", 37},
    {"M", 46},
    {"N", 45},
    {"O", 31},
    {"P", 35},
    {"Q", 12},
    {"R", 15},
    {"S", 1},
    {"T", 17},
    {"U", 32},
    {"V", 9},
    {"W", 13},
    {"X", 7},
    {"Y", 16},
    {"Z", 6},
    {"COMMA", 43},
    {"PERIOD", 47},
    {"ALT_LEFT", 58},
    {"ALT_RIGHT", 61},
    {"SHIFT_LEFT", 56},
    {"SHIFT_RIGHT", 60},
    {"TAB", 48},
    {"SPACE", 49},
    {"ENTER", 36},
    {"DEL", 51},
    {"GRAVE", 50},
    {"MINUS", 27},
    {"EQUALS", 24},
    {"LEFT_BRACKET", 33},
    {"RIGHT_BRACKET", 30},
    {"BACKSLASH", 42},
    {"SEMICOLON", 41},
    {"APOSTROPHE", 39},
    {"SLASH", 44},
    {"PLUS", 24},
    {"PAGE_UP", 116},
    {"PAGE_DOWN", 121},
    {"ESCAPE", 53},
    {"FORWARD_DEL", 117},
    {"CTRL_LEFT", 59},
    {"CTRL_RIGHT", 62},
    {"CAPS_LOCK", 57},
    {"SYSRQ", 105},
    {"MOVE_HOME", 115},
    {"MOVE_END", 119},
    {"INSERT", 114},
    {"F1", 122},
    {"F2", 120},
    {"F3", 99},
    {"F4", 118},
    {"F5", 96},
    {"F6", 97},
    {"F7", 98},
    {"F8", 100},
    {"F9", 101},
    {"F10", 109},
    {"F11", 103},
    {"F12", 111},
    {"F14", 107},
    {"F15", 113},
    {"F16", 106},
    {"F17", 64},
    {"F18", 79},
    {"F19", 80},
    {"F20", 90},
    {"NUM_LOCK", 71},
    {"NUMPAD_0", 82},
    {"NUMPAD_1", 83},
    {"NUMPAD_2", 84},
    {"NUMPAD_3", 85},
    {"NUMPAD_4", 86},
    {"NUMPAD_5", 87},
    {"NUMPAD_6", 88},
    {"NUMPAD_7", 89},
    {"NUMPAD_8", 91},
    {"NUMPAD_9", 92},
    {"NUMPAD_DIVIDE", 75},
    {"NUMPAD_MULTIPLY", 67},
    {"NUMPAD_SUBTRACT", 78},
    {"NUMPAD_ADD", 69},
    {"NUMPAD_DOT", 65},
    {"NUMPAD_ENTER", 76},
    {"NUMPAD_EQUALS", 81},
    {"VOLUME_MUTE", 74},
    {"WINDOW", 55},
    {"WINDOW_RIGHT", 54},
    {"FUNCTION", 63},
    // The ISO key beside left Shift, so that it reaches a Windows device as its own key.
    {"ISO_SECTION", 10},
};

// One bit per button: primary, secondary, tertiary, back, forward.
constexpr LabelCodeRow kMACButtonTable[] = {
    {"MOUSE_PRIMARY", 1}, {"MOUSE_SECONDARY", 2}, {"MOUSE_TERTIARY", 4}, {"MOUSE_BACK", 8}, {"MOUSE_FORWARD", 16},
};

} // namespace

// Returned by reference to a local static that lives until program exit, so callers may keep the
// reference but do not own it.
const MACLabelKeycodeConverter& MACLabelKeycodeConverter::GetInstance() {
    static const MACLabelKeycodeConverter converter;
    return converter;
}

// Code 24 stops at EQUALS, so PLUS is never returned. Code 0 gives A, -1 gives UNKNOWN, and 105
// gives SYSRQ because F13 has no label of its own.
std::string_view MACLabelKeycodeConverter::GetLabelByKeyCode(int32_t keyCode) const {
    return labelForCode(kMACKeyTable, keyCode);
}

// A mask of several buttons, such as 1 + 2 = 3, equals no row and gives an empty view.
std::string_view MACLabelKeycodeConverter::GetLabelByButtonCode(int32_t buttonCode) const {
    return labelForCode(kMACButtonTable, buttonCode);
}

// Only button labels are searched: SPACE gives kNoButtonCode here, so the caller must know which
// kind of label it has.
int32_t MACLabelKeycodeConverter::GetButtonCodeByLabel(std::string_view label) const {
    return codeForLabel(kMACButtonTable, label, kNoButtonCode);
}

// PLUS and EQUALS both give 24, so the difference between them ends here. MENU, SCROLL_LOCK and
// BREAK have rows for iOS but none for macOS and give kNoKeyCode.
int32_t MACLabelKeycodeConverter::GetKeyCodeByLabel(std::string_view label) const {
    return codeForLabel(kMACKeyTable, label, kNoKeyCode);
}

// Code 24 occurs twice in these rows, so an index built by code must keep the first one to agree
// with GetLabelByKeyCode.
std::span<const LabelCodeRow> MACLabelKeycodeConverter::keyTable() {
    return kMACKeyTable;
}

std::span<const LabelCodeRow> MACLabelKeycodeConverter::buttonTable() {
    return kMACButtonTable;
}

} // namespace input
