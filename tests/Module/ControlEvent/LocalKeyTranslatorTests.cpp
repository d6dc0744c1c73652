#include "Module/ControlEvent/LocalKeyTranslator.h"
#include "Module/ControlEvent/MacKeyboardTable.h"

#include <gtest/gtest.h>

namespace {

using Type = LocalKeyEvent::Type;

TEST(LocalKeyTranslatorTest, PhysicalKeysGiveTheMacCodeOfTheSamePlace) {
    struct Case {
        uint32_t evdev;
        std::optional<int64_t> mac;
    };
    for (const auto& c : std::vector<Case>{{30, 0},    // A
                                           {46, 8},    // C
                                           {28, 36},   // Return
                                           {125, 55},  // left Super: Command
                                           {126, 54},  // right Super
                                           {56, 58},   // left Alt: Option
                                           {100, 61},  // right Alt
                                           {29, 59},   // left Control
                                           {58, 57},   // Caps Lock
                                           {14, 51},   // Backspace: Delete
                                           {111, 117}, // Delete: forward delete
                                           {41, 50},   // the key left of 1: grave
                                           {86, 10},   // the ISO key beside left Shift: section, not grave
                                           {0, std::nullopt},
                                           {127, std::nullopt}})
        EXPECT_EQ(LocalKeyTranslator::macKeyCodeForEvdev(c.evdev), c.mac) << c.evdev;
}

TEST(LocalKeyTranslatorTest, ModifiersBecomeFlagChangesWithTheFlagsAfterTheEvent) {
    LocalKeyTranslator translator;
    auto shift = translator.translate(56, true, false, "");
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->type, Type::flagsChanged);
    EXPECT_EQ(shift->flags, 0x100u | MacModifierFlag::kShift);
    // A held modifier repeating is no new change.
    EXPECT_FALSE(translator.translate(56, true, true, ""));
    auto command = translator.translate(55, true, false, "");
    EXPECT_EQ(command->flags, 0x100u | MacModifierFlag::kShift | MacModifierFlag::kCommand);
    auto key = translator.translate(8, true, false, "c");
    EXPECT_EQ(key->type, Type::keyDown);
    EXPECT_EQ(key->characters, "c");
    EXPECT_EQ(key->flags, 0x100u | MacModifierFlag::kShift | MacModifierFlag::kCommand);
    // Auto-repeated releases are dropped; repeated presses are key downs.
    EXPECT_FALSE(translator.translate(8, false, true, "c"));
    EXPECT_EQ(translator.translate(8, true, true, "c")->type, Type::keyDown);
    EXPECT_EQ(translator.translate(8, false, false, "c")->type, Type::keyUp);
    EXPECT_EQ(translator.translate(56, false, false, "")->flags, 0x100u | MacModifierFlag::kCommand);
    EXPECT_EQ(translator.translate(55, false, false, "")->flags, 0x100u);
}

TEST(LocalKeyTranslatorTest, CapsLockTakesTheLockStateAfterThePress) {
    LocalKeyTranslator translator;
    auto on = translator.translate(57, true, false, "");
    ASSERT_TRUE(on);
    EXPECT_EQ(on->type, Type::flagsChanged);
    EXPECT_EQ(on->flags, 0x100u | MacModifierFlag::kCapsLock);
    EXPECT_FALSE(translator.translate(57, false, false, ""));
    EXPECT_EQ(translator.translate(0, true, false, "A")->flags, 0x100u | MacModifierFlag::kCapsLock);
    EXPECT_EQ(translator.translate(57, true, false, "")->flags, 0x100u);
}

} // namespace
