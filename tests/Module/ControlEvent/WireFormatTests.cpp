#include "Input/Core/InputManager.h"
#include "Input/InputManager.h"
#include "Module/ControlEvent/InputActionModel.h"
#include "Module/ControlEvent/MacKeyboardTable.h"
#include "tests/Module/ControlEvent/ControlEventTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Kind = InputActionModel::Kind;

TEST(MacKeyboardTableTest, RawCodesGiveTheirCasesAndNothingElse) {
    EXPECT_EQ(macKeyboardTable(10), MacKeyboardTable::kVK_ISO_Section);
    EXPECT_EQ(macKeyboardTable(102), MacKeyboardTable::kVK_JIS_Eisu);
    EXPECT_EQ(macKeyboardTable(255), MacKeyboardTable::kVK_CN_EN);
    EXPECT_EQ(macKeyboardTable(0), MacKeyboardTable::kVK_ANSI_A);
    EXPECT_EQ(macKeyboardTable(126), MacKeyboardTable::kVK_UpArrow);
    for (int64_t none : {52, 256, -1, 127, 1000})
        EXPECT_EQ(macKeyboardTable(none), std::nullopt) << none;
    int cases = 0;
    for (int64_t code = 0; code <= 255; ++code)
        cases += macKeyboardTable(code).has_value();
    EXPECT_EQ(cases, 120);
}

TEST(InputActionModelTest, EveryCaseEncodesItsActionAndReadsBack) {
    const std::vector<std::pair<InputActionModel, std::string>> cases = {
        {InputActionModel::keyPress(0), R"({"action":"kbd_press","key":0})"},
        {InputActionModel::keyRelease(36), R"({"action":"kbd_release","key":36})"},
        {InputActionModel::keyClick(55), R"({"action":"kbd_click","key":55})"},
        {InputActionModel::mousePress(1), R"({"action":"mouse_press","button":1})"},
        {InputActionModel::mouseRelease(16), R"({"action":"mouse_release","button":16})"},
        {InputActionModel::mouseClick(4), R"({"action":"mouse_click","button":4})"},
        {InputActionModel::mouseScroll(-2, 0), R"({"action":"mouse_scroll","delta_x":-2,"delta_y":0})"},
        {InputActionModel::cursorChange(CursorType::hide), R"({"action":"cursor_change","cursor_type":-1})"},
        {InputActionModel::mouseMoveAbsolute(200, 101), R"({"action":"mouse_move_absolute","abs_x":200,"abs_y":101})"},
        {InputActionModel::mouseMoveRelative(4, -1), R"({"action":"mouse_move_relative","delta_x":4,"delta_y":-1})"},
        {InputActionModel::gpdVibration(3, 255, 0),
         R"({"action":"gpd_vibration","index":3,"left_motor":255,"right_motor":0})"},
    };
    for (const auto& [model, text] : cases) {
        EXPECT_EQ(model.encode(), text);
        auto decoded = InputActionModel::decode(text);
        ASSERT_TRUE(decoded.ok()) << text;
        EXPECT_EQ(*decoded, model) << text;
    }
}

TEST(InputActionModelTest, DecodingFailuresNameTheirCause) {
    struct Case {
        std::string text;
        int code;
        std::string description;
    };
    const std::vector<Case> cases = {
        {R"({"action":"cursor_change","cursor_type":32647})", InputActionError::unknownCursorTypeValue,
         "cursor type unknown"},
        {R"({"action":"cursor_change","cursor_type":0})", InputActionError::unknownCursorTypeValue,
         "cursor type unknown"},
        {R"({"action":"kbd_Press","key":1})", InputActionError::unknownRawValue,
         "decode InputAction Error unknownRawValue: kbd_Press"},
        {R"({"action":"kbd_press"})", InputActionError::decoding, ""},
        {R"({"action":"mouse_press","button":"1"})", InputActionError::decoding, ""},
        {R"({"action":"mouse_scroll","delta_x":1.5,"delta_y":0})", InputActionError::decoding, ""},
    };
    for (const auto& c : cases) {
        auto decoded = InputActionModel::decode(c.text);
        ASSERT_FALSE(decoded.ok()) << c.text;
        EXPECT_TRUE(decoded.error().is(InputActionError::domain, c.code)) << c.text;
        if (!c.description.empty()) {
            EXPECT_EQ(decoded.error().description(), c.description);
        }
    }
    EXPECT_FALSE(InputActionModel::decode("not json").ok());
    EXPECT_EQ(InputActionModel::decode(R"({"action":"cursor_change","cursor_type":32512})")->cursorType(),
              CursorType::normal);
}

TEST(InputActionModelTest, RumbleNumbersAreReadLooselyAndTruncated) {
    struct Case {
        std::string text;
        int64_t index, left, right;
    };
    const std::vector<Case> cases = {
        {R"({"action":"gpd_vibration","index":1})", 1, 0, 0},
        {R"({"action":"gpd_vibration","index":0,"left_motor":200.7,"right_motor":"x"})", 0, 200, 0},
        {R"({"action":"gpd_vibration","index":2.9,"left_motor":127.9,"right_motor":-0.5})", 2, 127, 0},
        {R"({"action":"gpd_vibration","index":0,"left_motor":1e300,"right_motor":-1e300})", 0, INT64_MAX, INT64_MIN},
    };
    for (const auto& c : cases) {
        auto decoded = InputActionModel::decode(c.text);
        ASSERT_TRUE(decoded.ok()) << c.text;
        EXPECT_EQ(decoded->kind(), Kind::gpdVibration);
        EXPECT_EQ(decoded->first(), c.index) << c.text;
        EXPECT_EQ(decoded->second(), c.left) << c.text;
        EXPECT_EQ(decoded->third(), c.right) << c.text;
    }
}

TEST(InputActionModelTest, TheInterpretFlagIsAStringAddedToObjectsOnly) {
    EXPECT_EQ(InputActionModel::addInterpretFlag("{}"), R"({"interrept":"true"})");
    EXPECT_EQ(InputActionModel::addInterpretFlag(R"({"interrept":false,"key":3})"), R"({"interrept":"true","key":3})");
    EXPECT_EQ(InputActionModel::addInterpretFlag("5"), std::nullopt);
    EXPECT_EQ(InputActionModel::addInterpretFlag("[1]"), std::nullopt);
}

TEST(InputActionModelTest, RemoteTextsAreConvertedAndFlaggedOnRequest) {
    const auto action = InputActionModel::keyPress(8);
    EXPECT_EQ(action.encodedForRemote(static_cast<const InputManager*>(nullptr), true), std::nullopt);
    EXPECT_EQ(action.encodedForRemote(InputActionModel::Transform(), true), std::nullopt);
    EXPECT_EQ(action.encodedForRemote([](std::string_view) { return std::string(); }, true), std::nullopt);
    // A converted text that is no object goes out unflagged.
    EXPECT_EQ(action.encodedForRemote([](std::string_view) { return std::string("5"); }, true), "5");
    EXPECT_EQ(action.encodedForRemote([](std::string_view) { return std::string("{}"); }, false), "{}");

    // The real converter turns this Mac's codes into the remote platform's.
    input::InputManager native;
    InputManager inputManager(native);
    inputManager.registerDevice();
    inputManager.setDisplayInfoForSize({1280, 720}, 0, 1.0);
    auto converted = action.encodedForRemote(&inputManager, true);
    ASSERT_TRUE(converted.has_value());
    auto parsed = JsonValue::parse(*converted);
    ASSERT_TRUE(parsed.ok()) << *converted;
    ASSERT_NE(parsed->member("interrept"), nullptr);
    EXPECT_EQ(*parsed->member("interrept")->string(), "true");
    // C is 67 on the remote side.
    ASSERT_NE(parsed->member("key"), nullptr);
    EXPECT_EQ(*parsed->member("key")->integer(), 67);
}

} // namespace
