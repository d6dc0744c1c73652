/*
 * Feeds Mac key codes and modifier flags into ControlEventManager and compares the key actions a
 * recording sender receives with the expected sequence. The first fixture calls the manager
 * directly; the second goes through the static keyboard tap entry, which finds its manager through
 * an installed lookup. Much of the behaviour rests on two sets of held modifiers, those down
 * locally and those already pressed on the remote side, which may differ while Command is held
 * back. Sequences therefore have to be complete: a key left down carries over into the next step.
 */
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventTimer.h"
#include "Module/ControlEvent/MacKeyboardTable.h"
#include "Platform/fake/FakeKeyboardTap.h"
#include "Proto/VexoPb.h"
#include "tests/Module/ControlEvent/ControlEventTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// The flags value without a modifier is 256, not 0, and the combinations below include it.
constexpr uint64_t kNone = MacModifierFlag::kNoModifier;
constexpr uint64_t kCmd = kNone | MacModifierFlag::kCommand;
constexpr uint64_t kShift = kNone | MacModifierFlag::kShift;

class KeyStateTest : public testing::Test {
public:
    void SetUp() override {
        manager.setEventTransform([](std::string_view text) { return std::string(text); });
        manager.setConnectionHandle(7);
    }
    // Lets go of whatever a test left held, which also stops the heart-beat while the sender is
    // still there.
    void TearDown() override { manager.releaseAllKey(); }

    // One step of a key sequence: a modifier change (the flags after it) or an ordinary key.
    void modifier(int64_t code, uint64_t flags) { manager.handlerKeyboardEvent(code, false, true, flags); }
    // Ordinary keys state their direction through the second argument. A modifier change does not:
    // its direction comes from the flags, so 55 with kCmd is down and 55 with kNone is up.
    void press(int64_t code, uint64_t flags) { manager.handlerKeyboardEvent(code, true, false, flags); }
    void release(int64_t code, uint64_t flags) { manager.handlerKeyboardEvent(code, false, false, flags); }

    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    ControlEventManager manager{sender};
};

// With the mapping on, Command is held back when it goes down, because the next key decides
// whether the remote side should see 59 or 55.
TEST_F(KeyStateTest, CommandChordsReachTheRemoteSideAsTheirShortcuts) {
    struct Case {
        const char* name;
        bool useMacShortcut;
        std::function<void(KeyStateTest&)> keys;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Cmd+C, mapping on",
         true,
         [](KeyStateTest& t) {
             // Nothing goes out yet. The press of 8 sends 59 ahead of itself, and letting go of 55
             // later releases 59, the code that was really pressed remotely.
             t.modifier(55, kCmd);
             t.press(8, kCmd);
             t.release(8, kCmd);
             t.modifier(55, kNone);
         },
         {"kbd_press 59", "kbd_press 8", "kbd_release 8", "kbd_release 59"}},
        {"Cmd+C, mapping off",
         false,
         [](KeyStateTest& t) {
             // With the mapping off Command keeps its own code, so the same keys give 55 around 8.
             t.modifier(55, kCmd);
             t.press(8, kCmd);
             t.release(8, kCmd);
             t.modifier(55, kNone);
         },
         {"kbd_press 55", "kbd_press 8", "kbd_release 8", "kbd_release 55"}},
        {"Cmd+T keeps Command",
         true,
         [](KeyStateTest& t) {
             // 17 is not one of the remapped chords, so the Command held back goes out as 55 just
             // before it.
             t.modifier(55, kCmd);
             t.press(17, kCmd);
             t.release(17, kCmd);
             t.modifier(55, kNone);
         },
         {"kbd_press 55", "kbd_press 17", "kbd_release 17", "kbd_release 55"}},
        {"Cmd alone taps on release",
         true,
         [](KeyStateTest& t) {
             // No key came to decide the matter, so the release sends both the press and the
             // release of 55.
             t.modifier(55, kCmd);
             t.modifier(55, kNone);
         },
         {"kbd_press 55", "kbd_release 55"}},
        {"Right Cmd+V",
         true,
         [](KeyStateTest& t) {
             // The right Command, 54, maps to the same 59 as the left one.
             t.modifier(54, kCmd);
             t.press(9, kCmd);
             t.release(9, kCmd);
             t.modifier(54, kNone);
         },
         {"kbd_press 59", "kbd_press 9", "kbd_release 9", "kbd_release 59"}},
        {"Cmd+Shift+Z: Shift, Control, Z, no lone Command",
         true,
         [](KeyStateTest& t) {
             // Shift goes out at once while Command still waits, hence 56 before 59. The releases
             // follow the order in which the keys are let go: 6, 56, then Command as 59.
             t.modifier(55, kCmd);
             t.modifier(56, kCmd | MacModifierFlag::kShift);
             t.press(6, kCmd | MacModifierFlag::kShift);
             t.release(6, kCmd | MacModifierFlag::kShift);
             t.modifier(56, kCmd);
             t.modifier(55, kNone);
         },
         {"kbd_press 56", "kbd_press 59", "kbd_press 6", "kbd_release 6", "kbd_release 56", "kbd_release 59"}},
        {"Cmd then Shift alone: no Command tap",
         true,
         [](KeyStateTest& t) {
             // Shift joining in means Command was not used alone, so its release sends no tap of
             // 55.
             t.modifier(55, kCmd);
             t.modifier(56, kCmd | MacModifierFlag::kShift);
             t.modifier(56, kCmd);
             t.modifier(55, kNone);
         },
         {"kbd_press 56", "kbd_release 56"}},
        {"Cmd held over C, V, C",
         true,
         [](KeyStateTest& t) {
             t.modifier(55, kCmd);
             // Each mapped key sends a press of 59 ahead of itself, even though 59 is still down.
             // It is released once, when Command itself is let go.
             for (int64_t key : {8, 9, 8}) {
                 t.press(key, kCmd);
                 t.release(key, kCmd);
             }
             t.modifier(55, kNone);
         },
         {"kbd_press 59", "kbd_press 8", "kbd_release 8", "kbd_press 59", "kbd_press 9", "kbd_release 9",
          "kbd_press 59", "kbd_press 8", "kbd_release 8", "kbd_release 59"}},
        {"Shift pressed and released",
         true,
         [](KeyStateTest& t) {
             t.modifier(56, kShift);
             t.modifier(56, kNone);
         },
         {"kbd_press 56", "kbd_release 56"}},
        {"fn alone and with a key",
         true,
         [](KeyStateTest& t) {
             // 63 is not forwarded, neither as a modifier change nor as an ordinary key; 3 goes
             // out without it.
             t.modifier(63, kNone | MacModifierFlag::kFunction);
             t.press(63, kNone);
             t.press(3, kNone | MacModifierFlag::kFunction);
             t.release(3, kNone);
         },
         {"kbd_press 3", "kbd_release 3"}},
        {"key 0 with flags 256 releases all",
         true,
         [](KeyStateTest& t) {
             t.modifier(56, kShift);
             t.press(0, kShift);
             // Code 0 is also an ordinary key, as the press above shows. Arriving as a modifier
             // change with flags 256 it means release everything, modifiers first: 56, then 0.
             t.modifier(0, kNone);
         },
         {"kbd_press 56", "kbd_press 0", "kbd_release 56", "kbd_release 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one manager, so the empty sets checked at the end of a case are also the
        // starting condition of the next.
        manager.setUseMacShortcut(c.useMacShortcut);
        sender->clear();
        c.keys(*this);
        EXPECT_THAT(summaries(sender->actions()), ElementsAreArray(c.expected));
        EXPECT_THAT(manager.modifyKeySet(), IsEmpty());
        EXPECT_THAT(manager.localModifyKeySet(), IsEmpty());
        EXPECT_THAT(manager.heartBetaTimer().pressKeyValueMap, IsEmpty());
    }
}

TEST_F(KeyStateTest, KeyActionsCarryTheInterpretFlagAsAString) {
    modifier(55, kCmd);
    press(8, kCmd);
    release(8, kCmd);
    modifier(55, kNone);
    const auto texts = sender->actions();
    ASSERT_EQ(texts.size(), 4u);
    for (const auto& text : texts) {
        auto parsed = JsonValue::parse(text);
        ASSERT_TRUE(parsed.ok());
        const auto* flag = parsed->member("interrept");
        ASSERT_NE(flag, nullptr) << text;
        // The flag travels as the JSON string "true", not as a JSON boolean.
        ASSERT_NE(flag->string(), nullptr) << text;
        EXPECT_EQ(*flag->string(), "true");
    }
}

TEST_F(KeyStateTest, AShortcutKeptLocalUnderCommandLeavesNoCommandTap) {
    modifier(55, kCmd);
    // Cmd+Q went to the desktop; the state machine only hears about it.
    manager.noteKeptShortcutUnderCommand();
    // Without the note above this release would look like Command used alone and send a tap of 55.
    modifier(55, kNone);
    EXPECT_THAT(sender->actions(), IsEmpty());
}

TEST_F(KeyStateTest, PressTwoPressesThenReleasesInReverse) {
    // Mode 2 presses in list order and releases backwards, so the modifier 59 stays down for the
    // whole time 8 is.
    manager.sentKeyboardAction({59, 8}, 2);
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("kbd_press 59", "kbd_press 8", "kbd_release 8", "kbd_release 59"));
    EXPECT_THAT(manager.heartBetaTimer().pressKeyValueMap, IsEmpty());
}

TEST_F(KeyStateTest, WithoutHandleOrConverterNothingIsSentButTheStateMoves) {
    // Handle 0 counts as no connection. The action is dropped, yet the key is still recorded as
    // held.
    manager.setConnectionHandle(0);
    press(0, kNone);
    EXPECT_THAT(sender->actions(), IsEmpty());
    EXPECT_THAT(manager.heartBetaTimer().pressKeyValueMap, ElementsAre(0));

    manager.setConnectionHandle(7);
    manager.setEventTransform(nullptr);
    // A different key, since 0 is already in the list and pressing it again would not show that
    // the state moved.
    press(1, kNone);
    EXPECT_THAT(sender->actions(), IsEmpty());
    EXPECT_THAT(manager.heartBetaTimer().pressKeyValueMap, ElementsAre(0, 1));

    // An empty conversion drops the action as well.
    manager.setEventTransform([](std::string_view) { return std::string(); });
    release(1, kNone);
    EXPECT_THAT(sender->actions(), IsEmpty());
}

TEST_F(KeyStateTest, SyncPressesLocallyHeldModifiersTheRemoteSideLacks) {
    // A pinch pressed Control on both sides; Command held alone stays unsent until synced.
    modifier(55, kCmd);
    EXPECT_THAT(sender->actions(), IsEmpty());
    manager.syncLocalModifierKeys();
    // The first call sent 55 and recorded it as down on the remote side, so this one finds nothing
    // missing.
    manager.syncLocalModifierKeys();
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("kbd_press 55"));
    EXPECT_THAT(manager.modifyKeySet(), ElementsAre(55));
}

TEST_F(KeyStateTest, CapsLockGoesAsAnUnstampedToggleFromTheLockBit) {
    struct Case {
        uint64_t flags;
        vexo_pb::ActionKeyToggle::Toggle toggle;
    };
    for (const auto& c : std::vector<Case>{{kNone | MacModifierFlag::kCapsLock, vexo_pb::ActionKeyToggle::ON},
                                           {kNone, vexo_pb::ActionKeyToggle::OFF},
                                           // Shift held while the lock goes off: still off.
                                           {kShift, vexo_pb::ActionKeyToggle::OFF}}) {
        sender->clear();
        // The flags alone choose the toggle; other bits such as Shift must not be read as the lock
        // being on.
        manager.handleNormalCapsLock(57, c.flags);
        const auto sent = sender->all();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].channel, "pbControl");
        VexoPb_Message message;
        ASSERT_TRUE(message.ParseFromString(sent[0].text));
        EXPECT_EQ(message.seq(), 0);
        EXPECT_EQ(message.timestamp(), 0);
        EXPECT_EQ(message.simple_action().action(), vexo_pb::SimpleAction::ACTION_TYPE_KEY_TOGGLE);
        EXPECT_EQ(message.simple_action().key_toggle().key_type(), vexo_pb::ActionKeyToggle::CAPS_LOCK);
        EXPECT_EQ(message.simple_action().key_toggle().toggle(), c.toggle) << c.flags;
    }
    // The toggles carry sequence number 0 and do not use up numbers from the manager's counter
    // either.
    EXPECT_EQ(manager.sentPbSeq(), 0);
}

// Sends events through the static tap entry instead of calling the manager directly. The tap, the
// lookup and the window check are process-wide, and two of them capture this, so TearDown must
// clear them before the fixture goes.
class TapRoadTest : public KeyStateTest {
protected:
    void SetUp() override {
        KeyStateTest::SetUp();
        ControlEventManager::setKeyboardTap(tap);
        ControlEventManager::setKeyWindowManagerLookup([this] { return &manager; });
        ControlEventManager::setControlWindowsOpen([this] { return windowsOpen; });
        // Puts the manager on the tap's road; with true, the tap leaves the keys to the window.
        manager.setTriggerLocalCombineKey(false);
    }
    void TearDown() override {
        KeyStateTest::TearDown();
        ControlEventManager::setKeyboardTap(nullptr);
        ControlEventManager::setKeyWindowManagerLookup(nullptr);
        ControlEventManager::setControlWindowsOpen(nullptr);
    }
    static ControlEventManager::TapEvent event(ControlEventManager::TapEvent::Type type, int64_t code, uint64_t flags) {
        return {type, code, flags};
    }

    std::shared_ptr<FakeKeyboardTap> tap = std::make_shared<FakeKeyboardTap>();
    // Read through the installed lambda at each query, so a test can change it between two stops.
    bool windowsOpen = false;
};

TEST_F(TapRoadTest, TheTapSwallowsWhatItHandlesOnlyForAControlKeyWindow) {
    using Type = ControlEventManager::TapEvent::Type;
    // True means the event was handled and is swallowed; false lets it continue to the desktop.
    EXPECT_TRUE(ControlEventManager::handleKeyboardEvent(event(Type::keyDown, 0, kNone)));
    EXPECT_TRUE(ControlEventManager::handleKeyboardEvent(event(Type::keyUp, 0, kNone)));
    EXPECT_FALSE(ControlEventManager::handleKeyboardEvent(event(Type::other, 0, kNone)));
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("kbd_press 0", "kbd_release 0"));

    // The local road leaves keys to the window's monitor; no key window lets everything through.
    manager.setTriggerLocalCombineKey(true);
    EXPECT_FALSE(ControlEventManager::handleKeyboardEvent(event(Type::keyDown, 0, kNone)));
    ControlEventManager::setKeyWindowManagerLookup([] { return nullptr; });
    manager.setTriggerLocalCombineKey(false);
    EXPECT_FALSE(ControlEventManager::handleKeyboardEvent(event(Type::keyDown, 0, kNone)));
    // Still the two actions from the start: the events let through were not sent as well.
    EXPECT_EQ(sender->actions().size(), 2u);
}

TEST_F(TapRoadTest, InputSourceKeyPressesCapsLockFirstAndCapsLockIsOnlyAToggle) {
    using Type = ControlEventManager::TapEvent::Type;
    EXPECT_TRUE(ControlEventManager::handleKeyboardEvent(event(Type::flagsChanged, 255, kNone)));
    // 57 went down first, then 255; the second step's flags 256 release both.
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("kbd_press 57", "kbd_press 255", "kbd_release 57", "kbd_release 255"));

    sender->clear();
    EXPECT_TRUE(ControlEventManager::handleKeyboardEvent(event(Type::flagsChanged, 57, kNone | 0x10000)));
    EXPECT_THAT(sender->actions(), IsEmpty());
    // The toggle appears in all() but not in actions(), because it uses the pbControl channel and
    // is no key action.
    ASSERT_EQ(sender->all().size(), 1u);
    EXPECT_EQ(sender->all()[0].channel, "pbControl");
}

TEST_F(TapRoadTest, TheTapStopsOnlyOnceNoControlWindowIsLeftAndReleasesRemoteModifiers) {
    manager.startKeyboardListen();
    ASSERT_NE(ControlEventManager::keyboardTap(), nullptr);
    EXPECT_TRUE(tap->isEnabled());
    modifier(56, kShift);
    // Drops the press of 56, so that what is recorded from here on comes from stopping.
    sender->clear();

    windowsOpen = true;
    // A control window is still open, so this stop changes nothing: the tap stays enabled and
    // Shift stays down remotely.
    manager.stopKeyboardListen();
    EXPECT_TRUE(tap->isEnabled());
    EXPECT_THAT(sender->actions(), IsEmpty());

    windowsOpen = false;
    manager.stopKeyboardListen();
    EXPECT_FALSE(tap->isEnabled());
    // The real stop lets go of the Shift still held on the remote side.
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("kbd_release 56"));
    EXPECT_THAT(manager.modifyKeySet(), IsEmpty());

    // The tap is kept for a later start.
    manager.startKeyboardListen();
    EXPECT_TRUE(tap->isEnabled());
    // The second start enabled the existing tap again; a new one would raise this to 2.
    EXPECT_EQ(tap->creations, 1);
}

TEST_F(TapRoadTest, ARefusedTapAsksForPermissionAndKeepsNothing) {
    // Set before the start, because the refusal happens while the tap is being created. No tap is
    // stored then, and permission is requested once.
    tap->allowed = false;
    manager.startKeyboardListen();
    EXPECT_EQ(ControlEventManager::keyboardTap(), nullptr);
    EXPECT_EQ(tap->permissionRequests, 1);
}

} // namespace
