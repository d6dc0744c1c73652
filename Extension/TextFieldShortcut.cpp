/*
 * Chooses an editing action by comparing the characters exactly, without touching a field. Letters
 * must arrive in lower case even with Shift held, since redo also compares with "z". A combination
 * outside the list, such as Command+Shift+"a", falls through to default handling.
 */
#include "Extension/TextFieldShortcut.h"

TextFieldShortcutAction textFieldShortcut(bool editable, bool selectable, TextFieldShortcutKeys keys) {
    using Action = TextFieldShortcutAction;
    if (!editable || !selectable || keys.otherModifiers) {
        return Action::defaultHandling;
    }
    const auto c = keys.characters;
    if (keys.command && !keys.shift) {
        if (c == "a") {
            return Action::selectAll;
        }
        if (c == "c") {
            return Action::copy;
        }
        if (c == "v") {
            return Action::paste;
        }
        if (c == "x") {
            return Action::cut;
        }
        if (c == "z") {
            return Action::undo;
        }
    }
    if (keys.command && keys.shift && c == "z") {
        return Action::redo;
    }
    if (!keys.command && !keys.shift && c == "\x1b") {
        return Action::endEditing;
    }
    return Action::defaultHandling;
}
