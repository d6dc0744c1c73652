#include "Input/CommonEvent/CombinationKeysCommonEvent.h"
#include "Input/StagedEvent/IOSStagedEvent.h"
#include "Input/StagedEvent/MacStagedEvent.h"
#include "Input/Transformer/AndroidToWindowsTransformer.h"
#include "Input/Transformer/IOSToWindowsTransformer.h"
#include "Input/Transformer/MacToWindowsTransformer.h"
#include "Input/Transformer/SplitString.h"
#include "Input/Transformer/TransformerRegistry.h"
#include "Input/Transformer/WindowsToWindowsTransformer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using input::TransformerRegistry;

TEST(TransformerRegistry, OnlyWindowsTargetsHaveTransformers) {
    const TransformerRegistry registry;
    EXPECT_EQ(registry.GetTransformer(3, 0), &input::MacToWindowsTransformer::GetInstance());
    EXPECT_EQ(registry.GetTransformer(3, 0), registry.GetTransformer(3, 0));
    EXPECT_EQ(registry.GetTransformer(1, 0), &input::AndroidToWindowsTransformer::GetInstance());
    EXPECT_EQ(registry.GetTransformer(2, 0), &input::IOSToWindowsTransformer::GetInstance());
    EXPECT_EQ(registry.GetTransformer(0, 0), &input::WindowsToWindowsTransformer::GetInstance());
    for (const auto& [source, target] : std::vector<std::pair<int, int>>{{3, 3}, {0, 1}, {3, 1}, {1, 2}, {4, 0}})
        EXPECT_EQ(registry.GetTransformer(source, target), nullptr) << source << "->" << target;
}

TEST(TransformerRegistry, KeyCodesConvertPerPair) {
    const TransformerRegistry registry;
    EXPECT_EQ(registry.ConvertKeyCode(3, 0, 0), 65);
    EXPECT_EQ(registry.ConvertKeyCode(3, 0, 200), input::kNoKeyCode);
    EXPECT_EQ(registry.ConvertKeyCode(0, 0, 12345), 12345);
    EXPECT_EQ(registry.ConvertKeyCode(1, 0, 29), 65);
    EXPECT_EQ(registry.ConvertKeyCode(2, 0, 4), 65);
    EXPECT_EQ(registry.ConvertKeyCode(1, 2, 29), input::kNotSupported);
}

TEST(TransformerRegistry, StagedEventsOfAnotherFamilyAreRefused) {
    const TransformerRegistry registry;
    const input::MacStagedEvent mac(R"({"action":"kbd_press","key":0})");
    const input::DisplaySize display{100, 100};
    EXPECT_NE(registry.Transform(0, display, display, &mac, {}), nullptr);
    EXPECT_EQ(registry.Transform(0, display, display, nullptr, {}), nullptr);
    EXPECT_EQ(input::AndroidToWindowsTransformer::GetInstance().Transform(display, display, &mac, {}), nullptr);
    EXPECT_EQ(input::WindowsToWindowsTransformer::GetInstance().Transform(display, display, &mac, {}), nullptr);
}

TEST(MobileTransformer, VirtualKeysTakeTheirOutputActionFromTheStagedAction) {
    const auto& transformer = input::IOSToWindowsTransformer::GetInstance();
    // A finger action that falls back to the virtual-key handling keeps "unknown": there is no configuration then.
    auto single = transformer.TransformSingleKey("finger_down", "A");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->Serialize(), R"({"action":"unknown","key":65})");
    auto combination = transformer.TransformCombinationKey("virtual_keys_release", "MOUSE_PRIMARY+MOUSE_BACK");
    ASSERT_NE(combination, nullptr);
    EXPECT_EQ(static_cast<const input::CombinationKeysCommonEvent&>(*combination).inputKeys(),
              R"([{"input_device":"mouse","input_code":1},{"input_device":"mouse","input_code":32}])");
    EXPECT_EQ(transformer.TransformCombinationKey("virtual_keys_press", ""), nullptr);
    EXPECT_EQ(transformer.TransformCombinationKey("virtual_keys_press", "+"), nullptr);
    EXPECT_EQ(transformer.TransformSingleKey("virtual_keys_press", "MOUSE_NOPE"), nullptr);

    const input::IOSStagedEvent keyWithoutRow(R"({"action":"kbd_press","key":250})");
    ASSERT_TRUE(keyWithoutRow.isValid());
    const input::DisplaySize display{100, 100};
    EXPECT_EQ(transformer.Transform(display, display, &keyWithoutRow, {}), nullptr);
}

TEST(SplitString, PiecesBetweenSeparators) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(input::SplitString("CTRL_LEFT+C", '+'), (Pieces{"CTRL_LEFT", "C"}));
    EXPECT_EQ(input::SplitString("CTRL_LEFT++C", '+'), (Pieces{"CTRL_LEFT", "", "C"}));
    EXPECT_EQ(input::SplitString("A+", '+'), (Pieces{"A"}));
    EXPECT_EQ(input::SplitString("+A", '+'), (Pieces{"", "A"}));
    EXPECT_EQ(input::SplitString("+", '+'), (Pieces{""}));
    EXPECT_EQ(input::SplitString("", '+'), Pieces{});
    EXPECT_EQ(input::SplitString("A", '+'), (Pieces{"A"}));
}

} // namespace
