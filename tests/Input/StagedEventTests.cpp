#include "Input/Processor/AndroidPreProcessor.h"
#include "Input/Processor/IOSPreProcessor.h"
#include "Input/Processor/MacPreProcessor.h"
#include "Input/Processor/WindowsPreProcessor.h"
#include "Input/StagedEvent/AndroidStagedEvent.h"
#include "Input/StagedEvent/MacStagedEvent.h"
#include "Input/StagedEvent/WindowsStagedEvent.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

bool recognisedBy(const input::PreProcessor& processor, std::string_view text) {
    return processor.Process(text) != nullptr;
}

TEST(StagedEvent, DesktopParseFillsTheFieldsOfItsAction) {
    const input::MacStagedEvent move(R"({"action":"mouse_move_absolute","abs_x":640,"abs_y":360})");
    ASSERT_TRUE(move.isValid());
    EXPECT_EQ(move.platform(), 3);
    EXPECT_EQ(move.action(), "mouse_move_absolute");
    EXPECT_EQ(move.fields().absX, 640);
    EXPECT_EQ(move.fields().absY, 360);
    EXPECT_EQ(move.fields().buttonCode, -1);
    EXPECT_EQ(move.fields().deltaX, 0);
    EXPECT_EQ(move.fields().relY, 0);

    const input::MacStagedEvent scroll(R"({"action":"mouse_scroll","delta_y":-3})");
    ASSERT_TRUE(scroll.isValid());
    EXPECT_EQ(scroll.fields().deltaX, 0);
    EXPECT_EQ(scroll.fields().deltaY, -3);

    const input::MacStagedEvent unknown(R"({"action":"mouse_move_absolute","abs_x":640})");
    EXPECT_FALSE(unknown.isValid());
    EXPECT_EQ(unknown.action(), "unknown");
}

struct ParseCase {
    const char* name;
    std::string text;
    bool mac;
    bool android;
    bool windows;
};

TEST(StagedEvent, EachFamilyRecognisesOnlyItsOwnTexts) {
    const ParseCase cases[] = {
        {"button press", R"({"action":"mouse_press","button":1})", true, false, true},
        {"press without button", R"({"action":"mouse_press"})", false, false, false},
        {"scroll without deltas", R"({"action":"mouse_scroll"})", false, false, false},
        {"scroll with delta_x", R"({"action":"mouse_scroll","delta_x":2})", true, false, true},
        {"relative needs both", R"({"action":"mouse_move_relative","delta_x":2})", false, false, false},
        {"relative", R"({"action":"mouse_move_relative","delta_x":2,"delta_y":1})", true, false, true},
        {"variety", R"({"action":"mouse_move_variety_relative","rel_x":2,"rel_y":1})", true, false, true},
        {"variety with relative members", R"({"action":"mouse_move_variety_relative","delta_x":2,"delta_y":1})", false,
         false, false},
        {"key", R"({"action":"kbd_press","key":0})", true, true, false},
        {"key release", R"({"action":"kbd_release","key":12})", true, true, false},
        {"key without code", R"({"action":"kbd_press"})", false, false, false},
        {"finger", R"({"action":"finger_down","button":1})", false, true, false},
        {"two-finger scroll", R"({"action":"two_fingers_scroll","delta_y":1})", false, true, false},
        {"finger move", R"({"action":"finger_move_absolute","abs_x":1,"abs_y":2})", false, true, false},
        {"virtual key", R"({"action":"virtual_keys_press","virtual_keys_config":"{}"})", false, true, false},
        {"virtual key without config", R"({"action":"virtual_keys_press"})", false, false, false},
        {"extra members, any order", R"({"key":0,"extra":1,"action":"kbd_press"})", true, true, false},
        {"case differs", R"({"action":"Mouse_press","button":1})", false, false, false},
        {"trailing blank", R"({"action":"mouse_press ","button":1})", false, false, false},
        {"unknown action", R"({"action":"cursor_change","cursor_type":1})", false, false, false},
        {"vocabulary word not parsed", R"({"action":"oneway_mouse_scroll","delta_x":1})", false, false, false},
        {"trailing characters", R"({"action":"mouse_press","button":1}x)", false, false, false},
        {"two values", R"({"action":"mouse_press","button":1}{})", false, false, false},
        {"trailing whitespace", "{\"action\":\"mouse_press\",\"button\":1} \n", true, false, true},
        {"empty text", "", false, false, false},
        {"not JSON", "mouse_press", false, false, false},
    };
    const input::MacPreProcessor mac;
    const input::AndroidPreProcessor android;
    const input::IOSPreProcessor ios;
    const input::WindowsPreProcessor windows;
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recognisedBy(mac, c.text), c.mac);
        EXPECT_EQ(recognisedBy(android, c.text), c.android);
        EXPECT_EQ(recognisedBy(ios, c.text), c.android);
        EXPECT_EQ(recognisedBy(windows, c.text), c.windows);
    }
}

TEST(StagedEvent, MembersOfTheWrongShapeMakeNoEvent) {
    const std::string texts[] = {
        R"([{"action":"kbd_press","key":0}])",
        R"("kbd_press")",
        R"(null)",
        R"({"action":7,"key":0})",
        R"({"action":null,"key":0})",
        R"({"action":"kbd_press","key":"0"})",
        R"({"action":"kbd_press","key":0.5})",
        R"({"action":"kbd_press","key":1.0})",
        R"({"action":"kbd_press","key":2147483648})",
        R"({"action":"kbd_press","key":-2147483649})",
        R"({"action":"kbd_press","key":1e400})",
        R"({"action":"kbd_press","key":true})",
        R"({"action":"mouse_scroll","delta_x":"1","delta_y":2})",
        R"({"action":"mouse_move_absolute","abs_x":1,"abs_y":[2]})",
        R"({"action":"mouse_press","button":{}})",
        "{\"action\":\"kbd_press\",\"key\":0}\0garbage"s,
        "{\"action\":\"kbd_pr\0ess\",\"key\":0}"s,
    };
    const input::MacPreProcessor mac;
    for (const std::string& text : texts)
        EXPECT_FALSE(recognisedBy(mac, text)) << text;

    const input::AndroidPreProcessor android;
    EXPECT_FALSE(recognisedBy(android, R"({"action":"virtual_keys_press","virtual_keys_config":{"type":"x"}})"));

    const input::MacStagedEvent extreme(R"({"action":"kbd_press","key":-2147483648})");
    ASSERT_TRUE(extreme.isValid());
    EXPECT_EQ(extreme.fields().keyCode, -2147483648);
}

TEST(StagedEvent, DeeplyNestedInputIsRejectedWithoutExhaustingTheStack) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const input::MacPreProcessor mac;
    EXPECT_FALSE(recognisedBy(mac, deep));
    const std::string deepMember = R"({"action":"kbd_press","key":0,"x":)" + deep + "}";
    EXPECT_TRUE(recognisedBy(mac, deepMember));
}

TEST(StagedEvent, VirtualKeyConfigurationIsKeptAsText) {
    const input::AndroidStagedEvent event(
        R"({"action":"virtual_keys_press","virtual_keys_config":"{\"type\":\"single_key\",\"label\":\"A\"}"})");
    ASSERT_TRUE(event.isValid());
    EXPECT_EQ(event.platform(), 1);
    EXPECT_EQ(event.action(), "virtual_keys_press");
    EXPECT_EQ(event.virtualKeysConfig(), R"({"type":"single_key","label":"A"})");
}

TEST(StagedEvent, WindowsSourcesParseMovesAndButtons) {
    const input::WindowsStagedEvent event(R"({"action":"mouse_move_variety_relative","rel_x":960,"rel_y":540})");
    ASSERT_TRUE(event.isValid());
    EXPECT_EQ(event.platform(), 0);
    EXPECT_EQ(event.fields().relX, 960);
    EXPECT_EQ(event.fields().relY, 540);
}

} // namespace
