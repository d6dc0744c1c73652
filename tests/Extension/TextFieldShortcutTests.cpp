#include "Extension/TextFieldShortcut.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Action = TextFieldShortcutAction;

struct ShortcutCase {
    const char* name;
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
    testing::Values(
        ShortcutCase{"commandA", true, true, {true, false, false, "a"}, Action::selectAll},
        ShortcutCase{"commandC", true, true, {true, false, false, "c"}, Action::copy},
        ShortcutCase{"commandV", true, true, {true, false, false, "v"}, Action::paste},
        ShortcutCase{"commandX", true, true, {true, false, false, "x"}, Action::cut},
        ShortcutCase{"commandZ", true, true, {true, false, false, "z"}, Action::undo},
        ShortcutCase{"commandShiftZ", true, true, {true, true, false, "z"}, Action::redo},
        ShortcutCase{"escape", true, true, {false, false, false, "\x1b"}, Action::endEditing},
        ShortcutCase{"commandShiftA", true, true, {true, true, false, "a"}, Action::defaultHandling},
        ShortcutCase{
            "anotherModifier", true, true, {true, false, true, "a"}, Action::defaultHandling}, // another modifier
        ShortcutCase{"plainA", true, true, {false, false, false, "a"}, Action::defaultHandling},
        ShortcutCase{"notEditable", false, true, {true, false, false, "a"}, Action::defaultHandling}, // not editable
        ShortcutCase{
            "notSelectable", true, false, {true, false, false, "a"}, Action::defaultHandling}, // not selectable
        ShortcutCase{"escapeNotEditable", false, true, {false, false, false, "\x1b"}, Action::defaultHandling}),
    caseName<ShortcutCase>);

} // namespace
