#pragma once

#include <string_view>

// The words both sides of the conversion layer speak. Parsers, writers and transformers take them from here only,
// so that they agree letter for letter; every comparison against them is exact.
namespace input::vocab {

// Prefix of every mouse-button label.
inline constexpr std::string_view kMouseLabelPrefix = "MOUSE_";

// Desktop actions.
inline constexpr std::string_view kMousePress = "mouse_press";
inline constexpr std::string_view kMouseRelease = "mouse_release";
inline constexpr std::string_view kMouseClick = "mouse_click";
inline constexpr std::string_view kMouseScroll = "mouse_scroll";
inline constexpr std::string_view kMouseMoveAbsolute = "mouse_move_absolute";
inline constexpr std::string_view kMouseMoveRelative = "mouse_move_relative";
inline constexpr std::string_view kMouseMoveVarietyRelative = "mouse_move_variety_relative";

// Touch actions of mobile sources.
inline constexpr std::string_view kFingerDown = "finger_down";
inline constexpr std::string_view kFingerUp = "finger_up";
inline constexpr std::string_view kFingerClick = "finger_click";
inline constexpr std::string_view kTwoFingersScroll = "two_fingers_scroll";
inline constexpr std::string_view kFingerMoveAbsolute = "finger_move_absolute";
inline constexpr std::string_view kFingerMoveRelative = "finger_move_relative";
inline constexpr std::string_view kFingerMoveVarietyRelative = "finger_move_variety_relative";

// Key actions.
inline constexpr std::string_view kKbdPress = "kbd_press";
inline constexpr std::string_view kKbdRelease = "kbd_release";
inline constexpr std::string_view kKbdClick = "kbd_click";

// The action of an event that has not been recognised.
inline constexpr std::string_view kUnknown = "unknown";

// Virtual keys of mobile sources and the combination output made from them.
inline constexpr std::string_view kVirtualKeysPress = "virtual_keys_press";
inline constexpr std::string_view kVirtualKeysRelease = "virtual_keys_release";
inline constexpr std::string_view kCombinationKeysPress = "combination_keys_press";
inline constexpr std::string_view kCombinationKeysRelease = "combination_keys_release";
inline constexpr std::string_view kSingleKey = "single_key";
inline constexpr std::string_view kCombinationKey = "combination_key";

// Actions of on-screen controls; part of the vocabulary, not interpreted here.
inline constexpr std::string_view kDirectionSwipeHold = "direction_swipehold";
inline constexpr std::string_view kViewpointRotate = "viewpoint_rotate";
inline constexpr std::string_view kOnewayMouseScroll = "oneway_mouse_scroll";
inline constexpr std::string_view kDirectionalMouseScroll = "directional_mouse_scroll";

// Event members.
inline constexpr std::string_view kAction = "action";
inline constexpr std::string_view kButton = "button";
inline constexpr std::string_view kDeltaX = "delta_x";
inline constexpr std::string_view kDeltaY = "delta_y";
inline constexpr std::string_view kAbsX = "abs_x";
inline constexpr std::string_view kAbsY = "abs_y";
inline constexpr std::string_view kRelX = "rel_x";
inline constexpr std::string_view kRelY = "rel_y";
inline constexpr std::string_view kKey = "key";

// Members of a virtual-key configuration.
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kLabel = "label";
inline constexpr std::string_view kValue = "value";
inline constexpr std::string_view kIcon = "icon";
inline constexpr std::string_view kVisibility = "visibility";
inline constexpr std::string_view kRadius = "radius";
inline constexpr std::string_view kPosition = "position";
inline constexpr std::string_view kLayout = "layout";
inline constexpr std::string_view kExtra = "extra";
inline constexpr std::string_view kDirection = "direction";
inline constexpr std::string_view kSensitivity = "sensitivity";
inline constexpr std::string_view kPressCanBeDragged = "press_can_be_dragged";
inline constexpr std::string_view kPressAndLock = "press_and_lock";
inline constexpr std::string_view kVirtualKeysConfig = "virtual_keys_config";

// Members and kinds of the combination-key output.
inline constexpr std::string_view kInputDevice = "input_device";
inline constexpr std::string_view kInputCode = "input_code";
inline constexpr std::string_view kInputKeys = "input_keys";
inline constexpr std::string_view kKeyboard = "keyboard";
inline constexpr std::string_view kMouse = "mouse";
inline constexpr std::string_view kGlobal = "global";

} // namespace input::vocab
