// The control window as the program opens it (ControlDeviceProgramWiring) with the program's input back-ends
// (ProgramServicesInput), on a private X server with real XTest keys and pointer motion, against DevService, the
// engine stand-in and a simulated device that records what it is sent.
#include "AppDelegate/ProgramServicesInput.h"
#include "Common/Tools/JsonValue.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XKBstr.h>

namespace {

// X11 key codes: the kernel's input codes plus 8.
constexpr unsigned kKeyA = 38, kCapsLock = 66, kControl = 37, kAlt = 64, kReturn = 36;

class ProgramInputUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (!XvfbApplication::application || HasFatalFailure())
            return;
        ProgramServicesInput::installDesktopBackends();
    }
    void TearDown() override {
        if (x11) {
            XkbLockModifiers(x11, XkbUseCoreKbd, LockMask, 0);
            XSync(x11, False);
        }
        HomeDesktopUnderXvfbTest::TearDown();
        ControlEventManager::setKeyboardTap(nullptr);
        ControlEventManager::setCursorControl(nullptr);
        IOKitForPointManager::setRawPointer(nullptr);
    }

    // The device's window, opened the way the home window's device page opens it, connected and key.
    ControlDeviceWindowController* openWindow() {
        auto* window = openControlWindowTo(kHomeDevice);
        if (!window)
            return nullptr;
        window->window()->move(0, 0);
        window->window()->activateWindow();
        EXPECT_TRUE(waitFor([&] {
            return window->window()->isActiveWindow() && window->controlEventManager().connectionHandle() != 0;
        }));
        XvfbApplication::settle(200);
        return window;
    }

    void tap(unsigned keycode) {
        XTestFakeKeyEvent(x11, keycode, True, CurrentTime);
        XTestFakeKeyEvent(x11, keycode, False, CurrentTime);
        XFlush(x11);
    }
    // The events of the X server, then a few milliseconds of the dispatch clock (the 5 ms send limit of relative
    // moves and the 0.5 s fallback of game mode run on it).
    static void pump(int rounds = 10) {
        for (int round = 0; round < rounds; ++round) {
            XvfbApplication::settle(5);
            testLoop().advance(0.003);
        }
    }

    // What the device was sent on the control channel, in order: the action of each text, or "caps on" and
    // "caps off" for the Caps Lock toggle.
    struct Input {
        std::string action;
        JsonValue value;
    };
    [[nodiscard]] std::vector<Input> inputs() const {
        std::vector<Input> found;
        for (const auto& item : device->received()) {
            if (item.channel != QuarnChannelControl)
                continue;
            if (item.message && item.message->has_simple_action() &&
                item.message->simple_action().action() == vexo_pb::SimpleAction::ACTION_TYPE_KEY_TOGGLE) {
                const bool on = item.message->simple_action().key_toggle().toggle() == vexo_pb::ActionKeyToggle::ON;
                found.push_back({on ? "caps on" : "caps off", {}});
                continue;
            }
            if (item.text.empty())
                continue;
            auto parsed = JsonValue::parse(item.text);
            if (parsed && parsed->member("action") && parsed->member("action")->string())
                found.push_back({*parsed->member("action")->string(), *parsed});
        }
        return found;
    }
    [[nodiscard]] size_t count(const std::string& action) const {
        const auto all = inputs();
        return static_cast<size_t>(
            std::count_if(all.begin(), all.end(), [&](const Input& input) { return input.action == action; }));
    }
    static int64_t number(const JsonValue& value, const char* key) {
        const auto* member = value.member(key);
        return member && member->integer() ? *member->integer() : 0;
    }
    // The horizontal relative motion the device received after the first `skip` inputs.
    [[nodiscard]] int64_t relativeX(size_t skip) const {
        const auto all = inputs();
        int64_t sum = 0;
        for (size_t index = skip; index < all.size(); ++index)
            if (all[index].action == "mouse_move_relative")
                sum += number(all[index].value, "delta_x");
        return sum;
    }

    void enterGameModeByShortcut(ControlDeviceWindowController& window) {
        XTestFakeKeyEvent(x11, kControl, True, CurrentTime);
        XTestFakeKeyEvent(x11, kAlt, True, CurrentTime);
        tap(kReturn);
        XTestFakeKeyEvent(x11, kAlt, False, CurrentTime);
        XTestFakeKeyEvent(x11, kControl, False, CurrentTime);
        XFlush(x11);
        ASSERT_TRUE(waitFor([&] { return window.page() && window.page()->localMouse().inGameMode(); }));
    }

    // Twenty real moves of +5 px each, as a mouse reports them.
    void moveRightTwentyTimes() {
        for (int step = 0; step < 20; ++step) {
            XTestFakeRelativeMotionEvent(x11, 5, 0, CurrentTime);
            XFlush(x11);
            pump(4);
        }
        pump(40);
    }
};

TEST_F(ProgramInputUnderXvfb, CapsLockOnBeforeTheWindowOpensReachesTheDevice) {
    XkbLockModifiers(x11, XkbUseCoreKbd, LockMask, LockMask);
    XSync(x11, False);
    auto* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(count("caps on") + count("caps off"), 0u);

    tap(kKeyA);
    ASSERT_TRUE(waitFor([&] { return count("kbd_release") == 1; }));
    // The device is told the lock is on before the letter: it types a capital.
    auto sent = inputs();
    const auto press = std::find_if(sent.begin(), sent.end(), [](const Input& in) { return in.action == "kbd_press"; });
    ASSERT_NE(press, sent.end());
    EXPECT_EQ(number(press->value, "key"), 65);
    std::vector<std::string> toggles;
    for (auto it = sent.begin(); it != press; ++it)
        if (it->action.rfind("caps", 0) == 0)
            toggles.push_back(it->action);
    EXPECT_THAT(toggles, testing::ElementsAre("caps on"));

    // The lock key turns it off, locally and on the device.
    tap(kCapsLock);
    ASSERT_TRUE(waitFor([&] { return count("caps off") == 1; }));
    EXPECT_EQ(count("caps on"), 1u);
    EXPECT_EQ(count("kbd_press"), 1u) << "the lock key goes as its toggle only";
    XkbStateRec state;
    ASSERT_EQ(XkbGetState(x11, XkbUseCoreKbd, &state), Success);
    EXPECT_EQ(state.locked_mods & LockMask, 0);

    // Another letter goes without a further toggle.
    tap(kKeyA);
    ASSERT_TRUE(waitFor([&] { return count("kbd_release") == 2; }));
    EXPECT_EQ(count("caps on") + count("caps off"), 2u);
}

TEST_F(ProgramInputUnderXvfb, TheLockToggledElsewhereIsReadWhenTheWindowBecomesKey) {
    auto* window = openWindow();
    ASSERT_NE(window, nullptr);
    tap(kKeyA);
    ASSERT_TRUE(waitFor([&] { return count("kbd_release") == 1; }));
    EXPECT_EQ(count("caps off"), 1u);
    EXPECT_EQ(count("caps on"), 0u);
    tap(kCapsLock);
    ASSERT_TRUE(waitFor([&] { return count("caps on") == 1; }));

    // Turned off in another program while another window had the keys: the next letter goes with the lock off.
    QWidget other;
    other.resize(200, 100);
    other.move(700, 500);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return other.isActiveWindow(); }));
    XkbLockModifiers(x11, XkbUseCoreKbd, LockMask, 0);
    XSync(x11, False);
    XvfbApplication::settle(100);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    tap(kKeyA);
    ASSERT_TRUE(waitFor([&] { return count("kbd_release") == 2; }));
    EXPECT_EQ(count("caps off"), 2u);
    EXPECT_EQ(count("caps on"), 1u);
}

// The key beside left Shift on an ISO keyboard (< > | in German) goes as that key of the device's own keyboard, not
// as the key left of 1; the device's own layout decides what it types.
TEST_F(ProgramInputUnderXvfb, TheIsoKeyBesideLeftShiftReachesTheDevice) {
    constexpr unsigned kIsoKey = 94, kShift = 50;
    constexpr int64_t kWindowsIsoSection = 226;
    auto* window = openWindow();
    ASSERT_NE(window, nullptr);
    const auto sentOfIsoKey = [&](const char* action) {
        const auto all = inputs();
        return std::count_if(all.begin(), all.end(), [&](const Input& in) {
            return in.action == action && number(in.value, "key") == kWindowsIsoSection;
        });
    };
    tap(kIsoKey);
    ASSERT_TRUE(waitFor([&] { return sentOfIsoKey("kbd_release") == 1; }));
    EXPECT_EQ(sentOfIsoKey("kbd_press"), 1);

    XTestFakeKeyEvent(x11, kShift, True, CurrentTime);
    tap(kIsoKey);
    XTestFakeKeyEvent(x11, kShift, False, CurrentTime);
    XFlush(x11);
    ASSERT_TRUE(waitFor([&] { return sentOfIsoKey("kbd_release") == 2; }));
    EXPECT_EQ(sentOfIsoKey("kbd_press"), 2);
}

// The chords the window keeps for the program: the device sees neither the press nor the release of their key,
// whichever is let go first, the key or the modifiers.
TEST_F(ProgramInputUnderXvfb, AKeptChordSendsNothingOfItsKey) {
    constexpr unsigned kSuper = 133, kBackslash = 51, kH = 43, kF = 41, kG = 42, kB = 56, kN = 57;
    struct Chord {
        const char* name;
        std::vector<unsigned> modifiers;
        unsigned key;
        int64_t windowsCode;
    };
    const std::vector<Chord> chords{
        {"Super+\\", {kSuper}, kBackslash, 220},      {"Super+Alt+H", {kSuper, kAlt}, kH, 72},
        {"Super+Ctrl+F", {kSuper, kControl}, kF, 70}, {"Super+Ctrl+G", {kSuper, kControl}, kG, 71},
        {"Super+Ctrl+B", {kSuper, kControl}, kB, 66}, {"Super+Ctrl+N", {kSuper, kControl}, kN, 78},
    };
    auto* window = openWindow();
    ASSERT_NE(window, nullptr);
    const auto sentOf = [&](int64_t code) {
        const auto all = inputs();
        return std::count_if(all.begin(), all.end(), [&](const Input& in) {
            return (in.action == "kbd_press" || in.action == "kbd_release") && number(in.value, "key") == code;
        });
    };
    const auto waitForDeviceToCatchUp = [&] {
        // A plain key after the chord: once it arrived, so has everything the chord sent.
        const size_t before = count("kbd_release");
        tap(kKeyA);
        ASSERT_TRUE(waitFor([&] { return count("kbd_release") > before; }));
    };
    for (const bool keyLast : {true, false}) {
        for (const auto& chord : chords) {
            window->window()->activateWindow();
            ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); })) << chord.name;
            for (unsigned modifier : chord.modifiers)
                XTestFakeKeyEvent(x11, modifier, True, CurrentTime);
            XTestFakeKeyEvent(x11, chord.key, True, CurrentTime);
            if (!keyLast)
                XTestFakeKeyEvent(x11, chord.key, False, CurrentTime);
            for (auto it = chord.modifiers.rbegin(); it != chord.modifiers.rend(); ++it)
                XTestFakeKeyEvent(x11, *it, False, CurrentTime);
            XFlush(x11);
            pump(20);
            if (keyLast) {
                XTestFakeKeyEvent(x11, chord.key, False, CurrentTime);
                XFlush(x11);
            }
            XvfbApplication::settle(300);
            waitForDeviceToCatchUp();
            EXPECT_EQ(sentOf(chord.windowsCode), 0) << chord.name << (keyLast ? ", key let go last" : "");
        }
    }
    // The same key alone still goes to the device, press and release.
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    tap(kF);
    ASSERT_TRUE(waitFor([&] { return sentOf(70) == 2; }));
}

// Raw motion available (XInput2) or not: the moves reach the device whole, never cancelled by the pointer being
// put back in the window's middle.
class GameModeMotion : public ProgramInputUnderXvfb, public testing::WithParamInterface<bool> {};

TEST_P(GameModeMotion, TwentyMovesOfFivePixelsReachTheDeviceAsOneHundred) {
    const bool rawMotion = GetParam();
    if (!rawMotion)
        IOKitForPointManager::setRawPointer(nullptr);
    auto* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Away from the middle, so that holding the pointer there moves it.
    moveTo(window->window(), QPoint(60, 80));
    enterGameModeByShortcut(*window);
    pump(20);
    // Half a second and more without any movement of the mouse.
    testLoop().advance(0.6);
    pump(20);

    if (!rawMotion) {
        // Without raw motion the first move arms the half-second check; after it the window's moves are used.
        XTestFakeRelativeMotionEvent(x11, 5, 0, CurrentTime);
        XFlush(x11);
        pump(20);
        testLoop().advance(0.6);
        pump(20);
    }
    const size_t before = inputs().size();
    moveRightTwentyTimes();
    const int64_t dx = relativeX(before);
    RecordProperty("net_motion_x", std::to_string(dx));
    EXPECT_GE(dx, 95) << "raw motion: " << rawMotion;
    EXPECT_LE(dx, 105) << "raw motion: " << rawMotion;

    window->controlEventManager().exitGameMode(false, false, false, std::nullopt);
}

// The keyboard layout of the X server while it lives, as a desktop's layout switch loads one; then US again.
class KeyboardLayout {
public:
    KeyboardLayout(Display* display, const char* symbols, const char* keycodes) : display_(display) {
        loaded_ = load(symbols, keycodes);
    }
    ~KeyboardLayout() { (void)load("pc+us+inet(evdev)", "evdev+aliases(qwerty)"); }
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;
    [[nodiscard]] bool loaded() const { return loaded_; }

private:
    bool load(const char* symbols, const char* keycodes) {
        std::string keycodeNames = keycodes, types = "complete", compat = "complete", symbolNames = symbols;
        XkbComponentNamesRec names{};
        names.keycodes = keycodeNames.data();
        names.types = types.data();
        names.compat = compat.data();
        names.symbols = symbolNames.data();
        XkbDescPtr keymap = XkbGetKeyboardByName(display_, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
                                                 XkbGBN_AllComponentsMask & ~XkbGBN_GeometryMask, True);
        XSync(display_, False);
        if (!keymap)
            return false;
        XkbFreeKeyboard(keymap, 0, True);
        return true;
    }
    Display* display_;
    bool loaded_ = false;
};

// AltGr types a layout's third level (German AltGr+Q is @, French AltGr+0 is @, both AltGr+E is €): the device has
// Right Alt held from AltGr's press to its release, the letter inside, so its own layout types the same character.
// A click and the wheel while AltGr is held leave it held too.
TEST_F(ProgramInputUnderXvfb, AltGrStaysHeldOnTheDeviceWithTheLetterTypedUnderIt) {
    constexpr unsigned kAltGr = 108, kQ = 24, kE = 26, kZero = 19;
    struct Case {
        const char* layout;
        const char* symbols;
        const char* keycodes;
        unsigned key;
        const char* typed;
        // The device's code of the key (Windows virtual keys; Right Alt is 165).
        int64_t deviceKey;
    };
    const std::vector<Case> cases{
        {"de", "pc+de+inet(evdev)", "evdev+aliases(qwertz)", kQ, "@", 81},
        {"de", "pc+de+inet(evdev)", "evdev+aliases(qwertz)", kE, "euro", 69},
        {"fr", "pc+fr+inet(evdev)", "evdev+aliases(azerty)", kZero, "@", 48},
        {"fr", "pc+fr+inet(evdev)", "evdev+aliases(azerty)", kE, "euro", 69},
    };
    auto* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Over the picture, where a click and the wheel go to the device.
    moveTo(window->window(), QPoint(window->window()->width() / 2, window->window()->height() / 2));
    const auto keys = [&](size_t skip) {
        std::vector<std::string> sent;
        const auto all = inputs();
        for (size_t index = skip; index < all.size(); ++index)
            if (all[index].action == "kbd_press" || all[index].action == "kbd_release")
                sent.push_back(all[index].action + " " + std::to_string(number(all[index].value, "key")));
        return sent;
    };
    for (const auto& with : {"", "click", "wheel"}) {
        for (const auto& one : cases) {
            KeyboardLayout layout(x11, one.symbols, one.keycodes);
            ASSERT_TRUE(layout.loaded()) << one.layout;
            XvfbApplication::settle(200);
            window->window()->activateWindow();
            ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
            const size_t before = inputs().size();
            const size_t releases = count("kbd_release");
            XTestFakeKeyEvent(x11, kAltGr, True, CurrentTime);
            XFlush(x11);
            pump(10);
            tap(one.key);
            pump(10);
            if (std::string(with) == "click") {
                XTestFakeButtonEvent(x11, 1, True, CurrentTime);
                XTestFakeButtonEvent(x11, 1, False, CurrentTime);
            } else if (std::string(with) == "wheel") {
                XTestFakeButtonEvent(x11, 5, True, CurrentTime);
                XTestFakeButtonEvent(x11, 5, False, CurrentTime);
            }
            XFlush(x11);
            pump(10);
            XTestFakeKeyEvent(x11, kAltGr, False, CurrentTime);
            XFlush(x11);
            ASSERT_TRUE(waitFor([&] { return count("kbd_release") >= releases + 2; }, 10))
                << one.layout << " " << one.typed << " " << with;
            XvfbApplication::settle(100);
            // Right Alt first and last, nothing letting it go in between: the device's own layout types the same
            // character.
            const std::string letter = std::to_string(one.deviceKey);
            EXPECT_THAT(keys(before), testing::ElementsAre("kbd_press 165", "kbd_press " + letter,
                                                           "kbd_release " + letter, "kbd_release 165"))
                << one.layout << " " << one.typed << " " << with;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RawMotion, GameModeMotion, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "available" : "absent"; });

} // namespace
