#pragma once

#include <string_view>

// What a text field does with a key equivalent. Only fields that are both editable and selectable take the
// editing shortcuts; everything else goes to the field's default handling.
enum class TextFieldShortcutAction { defaultHandling, selectAll, copy, paste, cut, undo, redo, endEditing };

struct TextFieldShortcutKeys {
    // The primary shortcut modifier (Command, Ctrl on this platform) and Shift; any other modifier held.
    bool command = false;
    bool shift = false;
    bool otherModifiers = false;
    std::string_view characters;
};

[[nodiscard]] TextFieldShortcutAction textFieldShortcut(bool editable, bool selectable, TextFieldShortcutKeys keys);
