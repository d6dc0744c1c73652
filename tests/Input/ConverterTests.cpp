#include "Input/Converter/AndroidLabelKeycodeConverter.h"
#include "Input/Converter/ConverterRegistry.h"
#include "Input/Converter/IOSLabelKeycodeConverter.h"
#include "Input/Converter/MACLabelKeycodeConverter.h"
#include "Input/Converter/WindowsLabelKeycodeConverter.h"
#include "Input/Core/InputTypes.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using input::AndroidLabelKeycodeConverter;
using input::IOSLabelKeycodeConverter;
using input::LabelCodeRow;
using input::MACLabelKeycodeConverter;
using input::WindowsLabelKeycodeConverter;

const input::LabelKeycodeConverter* const kAllConverters[] = {
    &AndroidLabelKeycodeConverter::GetInstance(), &IOSLabelKeycodeConverter::GetInstance(),
    &MACLabelKeycodeConverter::GetInstance(), &WindowsLabelKeycodeConverter::GetInstance()};

std::set<std::string> labelsOf(std::span<const LabelCodeRow> rows) {
    std::set<std::string> labels;
    for (const LabelCodeRow& row : rows)
        labels.emplace(row.label);
    return labels;
}

// Every code used by more than one row, with its labels in table order.
std::map<int32_t, std::vector<std::string>> sharedCodes(std::span<const LabelCodeRow> rows) {
    std::map<int32_t, std::vector<std::string>> byCode;
    for (const LabelCodeRow& row : rows)
        byCode[row.code].emplace_back(row.label);
    std::erase_if(byCode, [](const auto& entry) { return entry.second.size() < 2; });
    return byCode;
}

TEST(KeyTables, HaveTheirSizesAndNoRepeatedLabel) {
    struct Table {
        const char* name;
        std::span<const LabelCodeRow> keys;
        size_t size;
    };
    for (const Table& table : {Table{"android", AndroidLabelKeycodeConverter::keyTable(), 264},
                               Table{"ios", IOSLabelKeycodeConverter::keyTable(), 106},
                               Table{"mac", MACLabelKeycodeConverter::keyTable(), 116},
                               Table{"windows", WindowsLabelKeycodeConverter::keyTable(), 267}}) {
        SCOPED_TRACE(table.name);
        EXPECT_EQ(table.keys.size(), table.size);
        EXPECT_EQ(labelsOf(table.keys).size(), table.size);
        for (const LabelCodeRow& row : table.keys)
            EXPECT_FALSE(row.label.starts_with("MOUSE_")) << row.label;
    }
}

TEST(KeyTables, AndroidRowsAreTheKeyCodesInOrder) {
    const auto rows = AndroidLabelKeycodeConverter::keyTable();
    for (size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].code, static_cast<int32_t>(i)) << rows[i].label;
    const std::map<int32_t, std::string> known = {{0, "UNKNOWN"},    {7, "0"},
                                                  {19, "DPAD_UP"},   {29, "A"},
                                                  {66, "ENTER"},     {67, "DEL"},
                                                  {82, "MENU"},      {112, "FORWARD_DEL"},
                                                  {119, "FUNCTION"}, {122, "MOVE_HOME"},
                                                  {131, "F1"},       {161, "NUMPAD_EQUALS"},
                                                  {171, "WINDOW"},   {206, "3D_MODE"},
                                                  {227, "11"},       {228, "12"},
                                                  {259, "HELP"},     {263, "NAVIGATE_OUT"}};
    for (const auto& [code, label] : known)
        EXPECT_EQ(rows[code].label, label);
}

TEST(KeyTables, WindowsKeepsTheAndroidRowsWithThreeAdded) {
    const auto android = AndroidLabelKeycodeConverter::keyTable();
    const auto windows = WindowsLabelKeycodeConverter::keyTable();
    std::vector<std::string> expected;
    for (const LabelCodeRow& row : android) {
        expected.emplace_back(row.label);
        if (row.label == "NUMPAD_RIGHT_PAREN")
            expected.emplace_back("NUMPAD_CLEAR");
        if (row.label == "WINDOW")
            expected.emplace_back("WINDOW_RIGHT");
    }
    expected.emplace_back("ISO_SECTION");
    std::vector<std::string> actual;
    for (const LabelCodeRow& row : windows)
        actual.emplace_back(row.label);
    EXPECT_EQ(actual, expected);

    // Exactly 111 rows carry a code other than the Android one (the three added rows among them).
    int changed = 0;
    for (const LabelCodeRow& row : windows) {
        if (AndroidLabelKeycodeConverter::GetInstance().GetKeyCodeByLabel(row.label) != row.code)
            ++changed;
    }
    EXPECT_EQ(changed, 111);
}

TEST(KeyTables, SharedCodesResolveToTheEarlierRow) {
    const std::map<int32_t, std::vector<std::string>> windowsShared = {
        {12, {"CLEAR", "NUMPAD_CLEAR"}},
        {13, {"ENTER", "NUMPAD_ENTER"}},
        {18, {"POUND", "MENU"}},
        {27, {"CAMERA", "ESCAPE"}},
        {65, {"A", "ENVELOPE"}},
        {77, {"M", "AT"}},
        {78, {"N", "NUM"}},
        {79, {"O", "HEADSETHOOK"}},
        {80, {"P", "FOCUS"}},
        {83, {"S", "NOTIFICATION"}},
        {84, {"T", "SEARCH"}},
        {85, {"U", "MEDIA_PLAY_PAUSE"}},
        {86, {"V", "MEDIA_STOP"}},
        {87, {"W", "MEDIA_NEXT"}},
        {88, {"X", "MEDIA_PREVIOUS"}},
        {89, {"Y", "MEDIA_REWIND"}},
        {90, {"Z", "MEDIA_FAST_FORWARD"}},
        {91, {"MUTE", "WINDOW"}},
        {96, {"BUTTON_A", "NUMPAD_0"}},
        {97, {"BUTTON_B", "NUMPAD_1"}},
        {98, {"BUTTON_C", "NUMPAD_2"}},
        {99, {"BUTTON_X", "NUMPAD_3"}},
        {100, {"BUTTON_Y", "NUMPAD_4"}},
        {101, {"BUTTON_Z", "NUMPAD_5"}},
        {102, {"BUTTON_L1", "NUMPAD_6"}},
        {103, {"BUTTON_R1", "NUMPAD_7"}},
        {104, {"BUTTON_L2", "NUMPAD_8"}},
        {105, {"BUTTON_R2", "NUMPAD_9"}},
        {106, {"BUTTON_THUMBL", "NUMPAD_MULTIPLY"}},
        {107, {"PLUS", "BUTTON_THUMBR", "NUMPAD_ADD"}},
        {109, {"BUTTON_SELECT", "NUMPAD_SUBTRACT"}},
        {110, {"BUTTON_MODE", "NUMPAD_DOT"}},
        {117, {"META_LEFT", "F6"}},
        {118, {"META_RIGHT", "F7"}},
        {119, {"FUNCTION", "F8"}},
        {161, {"SHIFT_RIGHT", "NUMPAD_EQUALS"}},
        {162, {"CTRL_LEFT", "NUMPAD_LEFT_PAREN"}},
        {163, {"CTRL_RIGHT", "NUMPAD_RIGHT_PAREN"}},
        {165, {"ALT_RIGHT", "INFO"}},
        {173, {"VOLUME_MUTE", "DVR"}},
        {174, {"VOLUME_DOWN", "BOOKMARK"}},
        {175, {"VOLUME_UP", "CAPTIONS"}},
        {186, {"SEMICOLON", "PROG_BLUE"}},
        {187, {"EQUALS", "APP_SWITCH"}},
        {188, {"COMMA", "BUTTON_1"}},
        {189, {"MINUS", "BUTTON_2"}},
        {190, {"PERIOD", "BUTTON_3"}},
        {191, {"SLASH", "BUTTON_4"}},
        {192, {"GRAVE", "BUTTON_5"}},
        {219, {"LEFT_BRACKET", "ASSIST"}},
        {220, {"BACKSLASH", "BRIGHTNESS_DOWN"}},
        {221, {"RIGHT_BRACKET", "BRIGHTNESS_UP"}},
        {222, {"APOSTROPHE", "MEDIA_AUDIO_TRACK"}},
        {226, {"MEDIA_TOP_MENU", "ISO_SECTION"}},
    };
    EXPECT_EQ(sharedCodes(WindowsLabelKeycodeConverter::keyTable()), windowsShared);
    EXPECT_EQ(sharedCodes(MACLabelKeycodeConverter::keyTable()),
              (std::map<int32_t, std::vector<std::string>>{{24, {"EQUALS", "PLUS"}}}));
    EXPECT_EQ(sharedCodes(IOSLabelKeycodeConverter::keyTable()),
              (std::map<int32_t, std::vector<std::string>>{{87, {"PLUS", "NUMPAD_ADD"}}}));
    EXPECT_TRUE(sharedCodes(AndroidLabelKeycodeConverter::keyTable()).empty());

    const auto& windows = WindowsLabelKeycodeConverter::GetInstance();
    for (const auto& [code, labels] : windowsShared) {
        EXPECT_EQ(windows.GetLabelByKeyCode(code), labels.front());
        for (const std::string& label : labels)
            EXPECT_EQ(windows.GetKeyCodeByLabel(label), code) << label;
    }
}

TEST(KeyTables, EachPlatformHasItsLabels) {
    const std::set<std::string> android = labelsOf(AndroidLabelKeycodeConverter::keyTable());
    const std::set<std::string> ios = labelsOf(IOSLabelKeycodeConverter::keyTable());
    const std::set<std::string> mac = labelsOf(MACLabelKeycodeConverter::keyTable());
    const std::set<std::string> windows = labelsOf(WindowsLabelKeycodeConverter::keyTable());

    for (const std::string& label : ios) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(android.contains(label));
        EXPECT_TRUE(windows.contains(label));
        const bool notOnMac = label == "MENU" || label == "SCROLL_LOCK" || label == "BREAK";
        EXPECT_EQ(mac.contains(label), !notOnMac);
    }
    for (const char* label : {"FUNCTION", "NUMPAD_DOT", "NUMPAD_ENTER", "NUMPAD_EQUALS"}) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(android.contains(label) && mac.contains(label) && windows.contains(label));
        EXPECT_FALSE(ios.contains(label));
    }
    for (const char* label : {"WINDOW_RIGHT", "ISO_SECTION"}) {
        EXPECT_TRUE(mac.contains(label) && windows.contains(label)) << label;
        EXPECT_FALSE(android.contains(label) || ios.contains(label)) << label;
    }
    for (const char* label : {"F14", "F15", "F16", "F17", "F18", "F19", "F20"}) {
        EXPECT_TRUE(mac.contains(label)) << label;
        EXPECT_FALSE(android.contains(label) || windows.contains(label) || ios.contains(label)) << label;
    }
    EXPECT_TRUE(windows.contains("NUMPAD_CLEAR"));
    EXPECT_FALSE(android.contains("NUMPAD_CLEAR") || mac.contains("NUMPAD_CLEAR"));
    // Every Android label has a Windows row, so a mobile key always has a Windows code.
    for (const std::string& label : android)
        EXPECT_TRUE(windows.contains(label)) << label;

    std::set<std::string> expectedMac = ios;
    for (const char* label : {"MENU", "SCROLL_LOCK", "BREAK"})
        expectedMac.erase(label);
    for (const char* label : {"FUNCTION", "NUMPAD_DOT", "NUMPAD_ENTER", "NUMPAD_EQUALS", "WINDOW_RIGHT", "ISO_SECTION",
                              "F14", "F15", "F16", "F17", "F18", "F19", "F20"})
        expectedMac.emplace(label);
    EXPECT_EQ(mac, expectedMac);
}

struct MacToWindowsCase {
    int32_t macCode;
    const char* label;
    int32_t windowsCode;
};

TEST(KeyTables, MacKeysReachWindowsThroughTheirLabels) {
    const MacToWindowsCase cases[] = {
        {55, "WINDOW", 91},    {54, "WINDOW_RIGHT", 92}, {58, "ALT_LEFT", 164},      {59, "CTRL_LEFT", 162},
        {51, "DEL", 8},        {117, "FORWARD_DEL", 46}, {36, "ENTER", 13},          {76, "NUMPAD_ENTER", 13},
        {24, "EQUALS", 187},   {74, "VOLUME_MUTE", 173}, {105, "SYSRQ", 44},         {114, "INSERT", 45},
        {71, "NUM_LOCK", 144}, {63, "FUNCTION", 119},    {81, "NUMPAD_EQUALS", 161}, {-1, "UNKNOWN", 0},
        {64, "F17", -10000},   {79, "F18", -10000},      {80, "F19", -10000},        {90, "F20", -10000},
        {106, "F16", -10000},  {107, "F14", -10000},     {113, "F15", -10000},       {0, "A", 65},
        {29, "0", 48},         {122, "F1", 112},         {111, "F12", 123},          {82, "NUMPAD_0", 96},
        {91, "NUMPAD_8", 104}, {126, "DPAD_UP", 38},     {115, "MOVE_HOME", 36},     {62, "CTRL_RIGHT", 163},
        {50, "GRAVE", 192},    {10, "ISO_SECTION", 226},
    };
    const auto& mac = MACLabelKeycodeConverter::GetInstance();
    const auto& windows = WindowsLabelKeycodeConverter::GetInstance();
    for (const MacToWindowsCase& c : cases) {
        SCOPED_TRACE(c.macCode);
        EXPECT_EQ(mac.GetLabelByKeyCode(c.macCode), c.label);
        EXPECT_EQ(windows.GetKeyCodeByLabel(mac.GetLabelByKeyCode(c.macCode)), c.windowsCode);
    }
    for (int32_t code : {52, 66, 68, 70, 77, 93, 94, 95, 102, 104, 108, 110, 112, 127, 128, 255, -2, -10000})
        EXPECT_EQ(mac.GetLabelByKeyCode(code), "") << code;
}

TEST(ButtonTables, MacButtonsBecomeWindowsKeyStateFlags) {
    const auto& mac = MACLabelKeycodeConverter::GetInstance();
    const auto& windows = WindowsLabelKeycodeConverter::GetInstance();
    const std::pair<int32_t, int32_t> pairs[] = {{1, 1}, {2, 2}, {4, 16}, {8, 32}, {16, 64}};
    for (const auto& [macButton, windowsButton] : pairs)
        EXPECT_EQ(windows.GetButtonCodeByLabel(mac.GetLabelByButtonCode(macButton)), windowsButton) << macButton;
    EXPECT_EQ(windows.GetButtonCodeByLabel(mac.GetLabelByButtonCode(32)), input::kNoButtonCode);
    for (const input::LabelKeycodeConverter* converter : kAllConverters) {
        EXPECT_EQ(converter->GetLabelByButtonCode(3), "");
        EXPECT_EQ(converter->GetLabelByButtonCode(1), "MOUSE_PRIMARY");
        EXPECT_EQ(converter->GetButtonCodeByLabel("MOUSE_FORWARD"), converter == &windows ? 64 : 16);
    }
}

TEST(Converters, LookupsAreExactAndNeverMixKeysWithButtons) {
    const auto& mac = MACLabelKeycodeConverter::GetInstance();
    EXPECT_EQ(mac.GetLabelByKeyCode(-1), "UNKNOWN");
    EXPECT_EQ(mac.GetLabelByKeyCode(0), "A");
    for (const input::LabelKeycodeConverter* converter : kAllConverters) {
        if (converter != &mac) {
            EXPECT_EQ(converter->GetLabelByKeyCode(0), "UNKNOWN");
        }
    }

    EXPECT_EQ(mac.GetKeyCodeByLabel(""), input::kNoKeyCode);
    EXPECT_EQ(mac.GetButtonCodeByLabel(""), input::kNoButtonCode);
    EXPECT_EQ(mac.GetLabelByKeyCode(input::kNoKeyCode), "");
    EXPECT_EQ(mac.GetKeyCodeByLabel("a"), input::kNoKeyCode);
    EXPECT_EQ(mac.GetKeyCodeByLabel("A "), input::kNoKeyCode);
    EXPECT_EQ(mac.GetKeyCodeByLabel(std::string_view("A\0", 2)), input::kNoKeyCode);
    EXPECT_EQ(mac.GetKeyCodeByLabel("MOUSE_PRIMARY"), input::kNoKeyCode);
    EXPECT_EQ(mac.GetButtonCodeByLabel("A"), input::kNoButtonCode);

    const auto& windows = WindowsLabelKeycodeConverter::GetInstance();
    EXPECT_EQ(windows.GetLabelByKeyCode(18), "POUND");
    EXPECT_EQ(windows.GetKeyCodeByLabel("MENU"), 18);
    EXPECT_EQ(windows.GetLabelByKeyCode(117), "META_LEFT");
    EXPECT_EQ(AndroidLabelKeycodeConverter::GetInstance().GetLabelByKeyCode(82), "MENU");
    EXPECT_EQ(IOSLabelKeycodeConverter::GetInstance().GetKeyCodeByLabel("NUMPAD_ADD"), 87);
    EXPECT_EQ(IOSLabelKeycodeConverter::GetInstance().GetLabelByKeyCode(87), "PLUS");
}

TEST(ConverterRegistry, PicksTheConverterOfEachPlatform) {
    const input::ConverterRegistry registry;
    EXPECT_EQ(registry.GetConverter(0), &WindowsLabelKeycodeConverter::GetInstance());
    EXPECT_EQ(registry.GetConverter(1), &AndroidLabelKeycodeConverter::GetInstance());
    EXPECT_EQ(registry.GetConverter(2), &IOSLabelKeycodeConverter::GetInstance());
    EXPECT_EQ(registry.GetConverter(3), &MACLabelKeycodeConverter::GetInstance());
    EXPECT_EQ(&MACLabelKeycodeConverter::GetInstance(), &MACLabelKeycodeConverter::GetInstance());
    EXPECT_EQ(registry.GetLabelByKeyCode(3, 55), "WINDOW");
    for (int32_t platform : {4, -1}) {
        EXPECT_EQ(registry.GetConverter(platform), nullptr);
        EXPECT_EQ(registry.GetLabelByKeyCode(platform, 0), "");
        EXPECT_EQ(registry.GetLabelByButtonCode(platform, 1), "");
        EXPECT_EQ(registry.GetKeyCodeByLabel(platform, "A"), input::kNoKeyCode);
        EXPECT_EQ(registry.GetButtonCodeByLabel(platform, "MOUSE_PRIMARY"), input::kNoButtonCode);
    }
}

} // namespace
