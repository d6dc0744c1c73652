#include "Extension/TextFieldShortcut.h"

#include <gtest/gtest.h>

namespace {

using Action = TextFieldShortcutAction;

struct ShortcutCase {
    bool editable;
    bool selectable;
    TextFieldShortcutKeys keys;
    Action expected;
};

class TextFieldShortcutTest : public testing::TestWithParam<ShortcutCase> {};

TEST_P(TextFieldShortcutTest, MapsKeysToEditingActions) {
    const auto& c = GetParam();
    EXPECT_EQ(textFieldShortcut(c.editable, c.selectable, c.keys), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldShortcutTest,
    testing::Values(ShortcutCase{true, true, {true, false, false, "a"}, Action::selectAll},
                    ShortcutCase{true, true, {true, false, false, "c"}, Action::copy},
                    ShortcutCase{true, true, {true, false, false, "v"}, Action::paste},
                    ShortcutCase{true, true, {true, false, false, "x"}, Action::cut},
                    ShortcutCase{true, true, {true, false, false, "z"}, Action::undo},
                    ShortcutCase{true, true, {true, true, false, "z"}, Action::redo},
                    ShortcutCase{true, true, {false, false, false, "\x1b"}, Action::endEditing},
                    ShortcutCase{true, true, {true, true, false, "a"}, Action::defaultHandling},
                    ShortcutCase{true, true, {true, false, true, "a"}, Action::defaultHandling}, // another modifier
                    ShortcutCase{true, true, {false, false, false, "a"}, Action::defaultHandling},
                    ShortcutCase{false, true, {true, false, false, "a"}, Action::defaultHandling}, // not editable
                    ShortcutCase{true, false, {true, false, false, "a"}, Action::defaultHandling}, // not selectable
                    ShortcutCase{false, true, {false, false, false, "\x1b"}, Action::defaultHandling}));

} // namespace
