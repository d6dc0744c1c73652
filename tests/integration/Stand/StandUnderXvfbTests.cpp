// The local stand as DevService builds it from its options (desktops, screens per desktop, a device's file copy),
// with control windows opened the way the program opens them, on a private X server: the paths a single one-screen
// desktop with a two-file copy cannot reach.
#include "Common/Clipboard/Manager/ClipboardPasteWindows.h"
#include "Common/UI/QtWindowController.h"
#include "DevService/DevServiceStand.h"
#include "DevService/SimDevice/SimClipboard.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FloatingBall/FloatingBallMenuTypes.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Module/FloatingBall/View/FloatingBallNormalNoActionCell.h"
#include "Module/PasteFile/View/PasteFileProcessView.h"
#include "Module/PasteFile/ViewController/PasteFileProcessViewController.h"
#include "Module/PasteFile/ViewController/PasteFileProcessWindowController.h"
#include "Platform/FileWatcher.h"
#include "Platform/Pasteboard.h"
#include "Platform/fake/FakePasteboard.h"
#include "Platform/linux/InotifyFileWatcher.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"

#include <QProgressBar>
#include <X11/keysym.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// X11 key codes: the kernel's input codes plus 8.
constexpr unsigned kControlKey = 37, kAltKey = 64, kShiftKey = 50, kKeyF = 41;

// Swaps the fixture's one device for a set of simulated desktops and checks which desktop or
// window each click, key and picture ends up at. A test starts the stand first, because the
// desktops and their windows are looked up by device id afterwards. It then opens windows through
// the program's own entry point and makes one active before typing, since X sends keys to the
// active window. Results are read from both ends: the desktops' logs of received messages, and the
// windows, tabs and files on this side.
class StandUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        // The input callbacks given to the desktops capture this fixture, and the mutex and map
        // they use are destroyed before the desktops vector. Ending the desktops here keeps both
        // alive for as long as a callback may run.
        for (const auto& desktop : desktops)
            desktop->leave();
        desktops.clear();
        // These are process-wide pointers, so a test that installed its own would otherwise hand
        // them on to the next one. Resetting them is harmless for tests that never set them.
        ClipboardPasteWindows::setShared(nullptr);
        FileWatcher::setShared(nullptr);
        Pasteboard::setGeneral(nullptr);
    }

    // The stand DevService runs with these options on its command line, in place of the fixture's own device.
    void startStand(const std::vector<std::string>& arguments) {
        DevServiceStandOptions options;
        std::vector<std::string> rest;
        std::string error;
        ASSERT_TRUE(DevServiceStand::parse(arguments, options, rest, error)) << error;
        ASSERT_TRUE(rest.empty());
        // The first desktop of the stand takes the same id as the fixture's device, as the check
        // near the end shows. The old one must therefore be gone from the broker before the new
        // one joins; leaving is not instant, hence the wait for a count of zero.
        device->leave();
        auto* broker = DevServiceSignaling::broker();
        ASSERT_NE(broker, nullptr);
        ASSERT_TRUE(waitFor([&] { return broker->members(kHomeDevice).controlled == 0; }));
        desktops = DevServiceStand::start(sharedDevService().hook(), DevServiceSignaling::address(""), options,
                                          [this](SimDeviceOptions& device) {
                                              // The id is copied into the callback, which lives on
                                              // after this options reference has ended.
                                              device.inputLog = [this, id = device.deviceId](const std::string&) {
                                                  std::lock_guard lock(inputMutex);
                                                  ++inputs[id];
                                              };
                                          });
        ASSERT_FALSE(desktops.empty());
        // A desktop without a room cannot be connected to, so all of them are waited for before
        // any window is opened.
        for (const auto& desktop : desktops)
            ASSERT_TRUE(waitFor([&] { return desktop->roomState() == ConnectionControlledRoomCreated; }));
        ASSERT_EQ(desktops.front()->deviceId(), kHomeDevice);
        // From here on the fixture's helpers that work on the single device act on the first
        // desktop.
        device = desktops.front();
    }

    [[nodiscard]] ControlDeviceWindowController* windowOf(const std::string& deviceId) const {
        for (const auto& entry : delegate->controlWindowController) {
            // The list holds window controllers of a general type. An entry of another kind, or
            // one without a connection yet, is passed over, so null means that no window to this
            // desktop is in the list. The tests wait on that answer both for opening and for
            // closing.
            auto* shellEntry = dynamic_cast<ControlDeviceShellWindowController*>(entry.get());
            auto* controller = shellEntry ? shellEntry->controller() : nullptr;
            if (controller && controller->connectManager() && controller->connectManager()->deviceId == deviceId)
                return controller;
        }
        return nullptr;
    }
    // The home device page's way in, for any desktop of the stand, until its picture shows.
    ControlDeviceWindowController* openTo(SimDevice& desktop) {
        auto model = std::make_shared<DeviceModel>();
        model->deviceID = desktop.deviceId();
        ControlDeviceProgramWiring::openControlWindow(delegate, model);
        // ASSERT macros need a function that returns void, so this one records the failure with
        // EXPECT and returns null. Callers assert on the pointer before using it.
        EXPECT_TRUE(waitFor([&] { return windowOf(desktop.deviceId()) != nullptr; }));
        auto* window = windowOf(desktop.deviceId());
        if (!window)
            return nullptr;
        // Windows stacked under others may not paint: the session's first frame is what counts.
        EXPECT_TRUE(waitFor(sendingFramesUntil(desktop, [&] {
            // The page may not exist yet on the first passes. The peer check adds the desktop's
            // side: a window counts as open once both ends agree.
            return window->page() && !window->page()->isFirstDisplay && !desktop.connectedPeers().empty();
        })));
        return window;
    }
    void makeKey(ControlDeviceWindowController* window) {
        window->window()->raise();
        window->window()->activateWindow();
        // Activation goes through the X server and arrives later. A key sent before it would go to
        // the window that was active until then.
        ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    }

    // Presses of the key with this Windows key code that reached the desktop.
    [[nodiscard]] static size_t presses(const SimDevice& desktop, int virtualKey) {
        // This is a plain text match, so a code also matches longer codes that begin with the same
        // digits: 16 would count 160 too. The letters used here, A to F, are 65 to 70, and Windows
        // key codes stay below 256, so nothing else matches them.
        const std::string code = "\"key\":" + std::to_string(virtualKey);
        size_t count = 0;
        for (const auto& received : desktop.received()) {
            // Releases are left out, so one keystroke counts once. The log is not cleared here, so
            // the number keeps growing through a test and callers compare it with an earlier
            // value.
            if (received.channel == QuarnChannelControl && received.text.find("\"kbd_press\"") != std::string::npos &&
                received.text.find(code) != std::string::npos)
                ++count;
        }
        return count;
    }

    // Returns the view's own list, so a fresh call sees tabs added or removed since. The elements
    // are QPointers and turn null when a cell is deleted.
    [[nodiscard]] static const std::vector<QPointer<WindowTabCell>>& tabs(ControlDeviceWindowController* window) {
        return window->page()->titleBar()->windowTabView()->cells();
    }
    static void fadeIn() {
        // The fade runs on the test loop's clock, which is moved forward instead of slept through;
        // Qt then gets a moment to paint.
        testLoop().advance(WindowTabView::kFadeDuration);
        XvfbApplication::settle(100);
    }
    void rightClick(QWidget* widget) {
        moveTo(widget, widget->rect().center());
        XTestFakeButtonEvent(x11, 3, True, CurrentTime);
        XTestFakeButtonEvent(x11, 3, False, CurrentTime);
        // Xlib keeps requests in a buffer. Without the flush the press and release might not reach
        // the server before the wait.
        XFlush(x11);
        XvfbApplication::settle(200);
    }
    void chord(std::initializer_list<unsigned> held, unsigned keycode) {
        for (unsigned modifier : held)
            XTestFakeKeyEvent(x11, modifier, True, CurrentTime);
        XTestFakeKeyEvent(x11, keycode, True, CurrentTime);
        XTestFakeKeyEvent(x11, keycode, False, CurrentTime);
        // Modifiers go up in the reverse of the order they went down, after the key itself. The
        // key is thus seen with all of them held, and none stays pressed on the server to disturb
        // later typing.
        for (auto it = std::rbegin(held); it != std::rend(held); ++it)
            XTestFakeKeyEvent(x11, *it, False, CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(200);
    }

    // The position in this list matters: the six-window test uses it for the window, its place on
    // screen and its letter.
    std::vector<std::shared_ptr<SimDevice>> desktops;
    std::mutex inputMutex;
    std::map<std::string, size_t> inputs;
};

// The texts of the menu's hint rows.
std::vector<std::string> hintRows(const QWidget& menu) {
    std::vector<std::string> hints;
    // The row has no meta-object of its own: found by its C++ type.
    for (auto* widget : menu.findChildren<QWidget*>()) {
        if (const auto* row = dynamic_cast<const FloatingBallNormalNoActionCell*>(widget))
            hints.push_back(row->title().toStdString());
    }
    return hints;
}

TEST_F(StandUnderXvfb, TwoScreensShowTheSwitchHintAndAtOriginalSizeTheWindowGrowsToTheOtherScreensPicture) {
    startStand({"--screens", "2"});
    auto* window = openTo(*device);
    ASSERT_NE(window, nullptr);
    // From the top left corner the window has the whole screen to grow into later.
    window->window()->move(0, 0);
    makeKey(window);
    ASSERT_TRUE(waitFor([&] { return tabs(window).size() == 2; }));
    // The tabs exist before they have faded in, so the fade is finished before one is clicked.
    fadeIn();

    // The current tab's menu tells how to switch screens by keys.
    rightClick(tabs(window)[0]);
    auto& menu = window->page()->floatingBallNSMenu();
    ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }));
    EXPECT_THAT(hintRows(menu), testing::Contains(LocalizedTable::text("Control.Menu.switchScreen.shortcut")));
    screenshot(window->window(), "stand-two-screens-menu.png");
    menu.close();
    ASSERT_TRUE(waitFor([&] { return !menu.isVisible(); }));

    // The smaller second screen at original size: the window holds its picture exactly.
    const auto second = DevServiceStand::screens(2)[1];
    makeKey(window);
    click(tabs(window)[1]);
    // The desktop's own picture size is checked, which proves that the switch reached the device
    // and did not just move the tab highlight.
    ASSERT_TRUE(waitFor(
        sendingFramesUntil(*device, [&] { return device->pictureSize() == std::pair(second.width, second.height); })));
    FloatingBallMenuOutput output;
    output.baseData = std::make_shared<FloatingBallMenuItemData>();
    output.baseData->action = FloatingBallMenuAction::zoomByTrueRatio;
    // The menu's choice is handed to its handler directly, with an output that carries nothing but
    // the action.
    window->page()->handleFloatingBallMenu(output);
    QWidget* shown = window->window();
    const QSize held(second.width, second.height + int(ControlDeviceViewController::kTitleBarHeight));
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return shown->size() == held; })))
        << shown->width() << "x" << shown->height();

    // Back to the first, larger screen: the window grows toward its picture, as far as the screen lets it.
    click(tabs(window)[0]);
    const QSize screen = shown->screen()->geometry().size();
    ASSERT_TRUE(waitFor(sendingFramesUntil(
        *device,
        [&] {
            // Each side is capped by the X screen. On a 1920 by 1080 screen the width is the full
            // 1920, but the picture plus title bar is taller than 1080, so the height stops at
            // 1080. On a 1280 by 800 screen both sides are cut, to 1280 and 800.
            return shown->width() == std::min(1920, screen.width()) &&
                   shown->height() ==
                       std::min(1080 + int(ControlDeviceViewController::kTitleBarHeight), screen.height());
        })))
        << shown->width() << "x" << shown->height();
    EXPECT_EQ(tabs(window)[0]->cellState(), WindowTabCellState::highlight);
    screenshot(shown, "stand-two-screens-original-size.png");
}

TEST_F(StandUnderXvfb, SixControlWindowsOpenAndCloseInAnyOrderAndEveryKeyReachesItsOwnDesktop) {
    startStand({"--desktops", "6"});
    ASSERT_EQ(desktops.size(), 6u);
    // The demo account has the laptop in use by another computer, which asks before taking over: free it.
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
        for (auto& record : account.devices)
            record.participants.clear();
    });
    std::vector<ControlDeviceWindowController*> windows;
    for (size_t index = 0; index < desktops.size(); ++index) {
        SCOPED_TRACE(desktops[index]->deviceId());
        auto* window = openTo(*desktops[index]);
        ASSERT_NE(window, nullptr);
        // Each window is shifted by 60 and 40 from the one before, the last to (300, 200), so none
        // covers another exactly.
        window->window()->move(int(index) * 60, int(index) * 40);
        windows.push_back(window);
    }
    ASSERT_EQ(delegate->controlWindowController.size(), 6u);

    // Each open window gets the letter of its place (A is Windows key 0x41): it reaches that desktop alone.
    const auto typeIntoEach = [&](const std::vector<size_t>& open) {
        // Earlier rounds have left presses in the logs, so a window's own letter must rise above
        // the count taken here. Index 2, for example, watches 0x43, the C key.
        std::vector<size_t> before(desktops.size());
        for (size_t index = 0; index < desktops.size(); ++index)
            before[index] = presses(*desktops[index], 0x41 + int(index));
        for (size_t index : open) {
            SCOPED_TRACE(desktops[index]->deviceId());
            makeKey(windows[index]);
            key(XK_a + index);
            // The key is waited for before the next window is activated, so a slow one cannot be
            // mixed up with the next round.
            ASSERT_TRUE(waitFor([&] { return presses(*desktops[index], 0x41 + int(index)) > before[index]; }));
        }
        // Foreign letters are held to zero over the whole test, not just this round, and closed
        // desktops are checked as well. A key that went astray after a window closed is therefore
        // caught.
        for (size_t index = 0; index < desktops.size(); ++index) {
            for (size_t other = 0; other < desktops.size(); ++other) {
                if (other != index) {
                    EXPECT_EQ(presses(*desktops[index], 0x41 + int(other)), 0u)
                        << desktops[index]->deviceId() << " got the key of " << desktops[other]->deviceId();
                }
            }
        }
    };
    std::vector<size_t> open{0, 1, 2, 3, 4, 5};
    typeIntoEach(open);
    // The order takes one from the middle, the first, the last and then another, leaving 2 and 4
    // open.
    for (size_t closing : {3u, 0u, 5u, 1u}) {
        SCOPED_TRACE("closing " + desktops[closing]->deviceId());
        windows[closing]->window()->close();
        // The window leaving the list and the desktop losing its peer are separate events, so both
        // are awaited. The stored pointer must not be used after this; removing the index from the
        // open list sees to that.
        ASSERT_TRUE(waitFor([&] { return windowOf(desktops[closing]->deviceId()) == nullptr; }));
        ASSERT_TRUE(waitFor([&] { return desktops[closing]->connectedPeers().empty(); }));
        std::erase(open, closing);
        typeIntoEach(open);
        // A failed ASSERT inside the lambda returns from the lambda alone, so the loop has to stop
        // itself.
        if (HasFatalFailure())
            return;
    }
    // Opened again while others are open: the same desktop, and its keys still go there alone.
    windows[0] = openTo(*desktops[0]);
    ASSERT_NE(windows[0], nullptr);
    open.push_back(0);
    typeIntoEach(open);
    EXPECT_EQ(delegate->controlWindowController.size(), open.size());
}

class StandPasteUnderXvfb : public StandUnderXvfb {
protected:
    void SetUp() override {
        StandUnderXvfb::SetUp();
        // A skip or fatal failure in the base setup returns from that function alone, so it is
        // checked again here before anything is installed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the program's start installs them.
        Pasteboard::setGeneral(pasteboard);
        FileWatcher::setShared(std::make_shared<InotifyFileWatcher>());
        ControlDeviceProgramWiring::installPasteWindows(delegate);
        fs::create_directories(Paths::home() / "Desktop");
    }

    [[nodiscard]] std::vector<std::string> urls() const {
        std::vector<std::string> found;
        for (const auto& item : pasteboard->items()) {
            for (const auto& [type, data] : item.representations) {
                // One item can carry several representations; those that are file URLs are
                // collected, in pasteboard order.
                if (type == PasteboardType::fileUrl)
                    found.push_back(data);
            }
        }
        return found;
    }
    [[nodiscard]] PasteFileProcessWindowController* pasteWindow() const {
        for (const auto& entry : delegate->pasteFileProcessWindowController) {
            // Paste windows sit inside a Qt wrapper, so two casts are needed. Null means no paste
            // window is open, which the test uses as the sign that the paste has ended.
            auto* wrapped = dynamic_cast<QtWindowController*>(entry.get());
            if (auto* found =
                    wrapped ? dynamic_cast<PasteFileProcessWindowController*>(wrapped->controller()) : nullptr)
                return found;
        }
        return nullptr;
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
};

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(StandPasteUnderXvfb, TenThousandFilesCopiedOnTheDeviceShowProgressAndAStopMidwayLeavesNoFileHalfWritten) {
    constexpr int kFiles = 10000;
    startStand({"--copy-files", std::to_string(kFiles)});
    auto* window = openTo(*device);
    ASSERT_NE(window, nullptr);
    makeKey(window);
    moveTo(window->window(), window->window()->rect().center());

    // The device's files chord, typed into its picture.
    chord({kControlKey, kAltKey, kShiftKey}, kKeyF);
    // However many files were copied, a single item is offered on the pasteboard.
    ASSERT_TRUE(waitFor([&] { return urls().size() == 1; }, 60)) << "the copy never reached this computer";

    // The user pastes the offered item on the desktop, as a file manager does.
    const fs::path desktop = Paths::home() / "Desktop";
    const fs::path placeholder = *FileTransferFileUntil::filePath(urls()[0]);
    // Dropping the placeholder on the desktop under its own name is what sets the real transfer
    // going; the progress window follows from it.
    fs::copy_file(placeholder, desktop / placeholder.filename());

    PasteFileProcessWindowController* progress = nullptr;
    ASSERT_TRUE(waitFor([&] { return (progress = pasteWindow()) != nullptr; }, 60));
    auto& view = progress->contentVC().processView();
    ASSERT_TRUE(waitFor([&] { return view.progressValue() > 0; }, 120)) << "no progress shown";
    // Progress must lie strictly between 0 and 100 at the click, or the stop would not come
    // midway.
    ASSERT_LT(view.progressValue(), 100) << "the paste ended before it could be stopped";
    click(&view.stopButton());
    ASSERT_TRUE(waitFor([&] { return device->clipboard().cancelledTasks().size() == 1; }));
    // The window goes away with the cancelled paste, so the view reference taken above must not be
    // used from here on.
    ASSERT_TRUE(waitFor([&] { return pasteWindow() == nullptr; }));

    // What stays is whole files, each with the device's bytes; none half-written, none left under a working name.
    const fs::path folder = desktop / DevServiceStand::kGeneratedFolder;
    const std::regex name(R"(file-(\d{6})\.txt)");
    std::vector<std::string> wrong;
    size_t whole = 0;
    ASSERT_TRUE(waitFor([&] {
        wrong.clear();
        whole = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            std::smatch match;
            const std::string file = entry.path().filename().string();
            // Names count from 1 and the generator from 0: file-000010.txt gives 10 and is
            // compared with generated bytes 9. A name that does not fit the pattern counts as
            // wrong whatever it holds.
            if (std::regex_match(file, match, name) &&
                contentsOf(entry.path()) == DevServiceStand::generatedBytes(std::stoi(match[1]) - 1))
                ++whole;
            else
                wrong.push_back(file);
        }
        // Clean-up may still be going on, so each pass counts afresh. If the folder cannot be read
        // the loop finds nothing, and the error check keeps that from passing as success.
        return !error && wrong.empty();
    })) << wrong.size()
        << " files not whole, the first " << (wrong.empty() ? "" : wrong.front());
    // Together with the next check this shows a real midway stop: some files had arrived, but not
    // all of them.
    EXPECT_GT(whole, 0u);
    EXPECT_LT(whole, size_t(kFiles)) << "the stop came after the last file";
}

} // namespace
