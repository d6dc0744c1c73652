// The real program on a private X server, signed in to DevService's demo account: a click on Studio PC's card opens
// a control session to a simulated device; then the program is stopped as a desktop logout or `kill` stops it.
#include "DevService/AnalyticsEndpoints.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Quarn/quarn.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"
#include "tests/integration/Shell/ProgramProcess.h"
#include "tests/integration/Shell/SignedInProgram.h"
#include "tests/integration/Shell/XsmpSessionManager.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// Last: X11's macros (None, Bool, Status) clash with the headers above.
#include "tests/integration/Shell/ProgramTopLevels.h"

#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

// The demo account's first computer: the card the home window shows first.
constexpr char kHomeDevice[] = "dev-win-01";
// What the session stores for the device once the device has told its settings: a per-device flag.
constexpr char kAutoLockKey[] = "KAVO_TOLM__MACautoLock";

bool waitUntil(const std::function<bool()>& predicate, std::chrono::seconds bound) {
    const auto until = Clock::now() + bound;
    while (Clock::now() < until) {
        if (predicate())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return predicate();
}

void clickAt(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

class ProgramSessionQuit : public testing::Test {
protected:
    void SetUp() override {
        xvfb = std::make_unique<XvfbDisplay>();
        if (!xvfb->isRunning())
            GTEST_SKIP() << "no Xvfb";
        resetDevService();
        x11 = XOpenDisplay(xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);

        SimDeviceOptions options;
        options.deviceId = kHomeDevice;
        options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        device = SimDevice::create(std::move(options));
        vexo_pb::SettingMetric setting;
        setting.set_auto_lock(true);
        device->setMetricsSetting(setting);
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kHomeDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitUntil([&] { return device->roomState() == ConnectionControlledRoomCreated; },
                              std::chrono::seconds(30)));
    }
    void TearDown() override {
        program.reset();
        if (device)
            device->leave();
        if (x11)
            XCloseDisplay(x11);
    }

    // The program, signed in, with its home window on screen; `sessionManager` is the SESSION_MANAGER it finds.
    void startSignedIn(const std::string& sessionManager = {}) {
        signInEarlier(run);
        program = std::make_unique<ProgramProcess>(
            run, std::map<std::string, std::string>{{"QT_QPA_PLATFORM", "xcb"},
                                                    {"DISPLAY", xvfb->name()},
                                                    // No session bus: the keychain's file, as written above.
                                                    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
                                                    {"SESSION_MANAGER", sessionManager}});
        ASSERT_TRUE(program->waitForLogLine("Start-up: first window shown"))
            << ScratchFolder::read(run / "program.out");
    }

    // One real click on Studio PC's card. The page refuses a click until the home window's own signalling room is
    // up, and the card is there only once the device list is shown: on a busy machine both take longer than any
    // fixed pause, so the click waits for them rather than being repeated.
    void openSessionFromTheHomeWindow() {
        ASSERT_TRUE(program->waitForLogLine("信令-streamer连接-成功了")) << program->logText();
        ASSERT_TRUE(program->waitForLogLine("全局-埋点-上报设备列表展示事件")) << program->logText();
        // The home window is built while the launch waits for its update check, so the list can be shown before
        // the window is mapped.
        Frame home;
        ASSERT_TRUE(waitUntil(
            [&] {
                home = largestTopLevel(x11);
                return home.window != 0;
            },
            std::chrono::seconds(30)))
            << program->logText();
        // The card fills the page right of the sidebar; its upper third opens the desktop.
        clickAt(x11, home.x + home.width * 3 / 5, home.y + home.height * 2 / 5);
        ASSERT_TRUE(waitUntil([&] { return !device->connectedPeers().empty(); }, std::chrono::seconds(60)))
            << ScratchFolder::read(run / "program.out") << program->logText();
    }

    bool deviceWasAskedForItsSettings() const {
        for (const auto& received : device->received())
            if (received.message && received.message->has_system_metrics())
                return true;
        return false;
    }

    // An event of the event library: in a batch DevService received, or in the library's store on disk.
    bool sentOrStored(const std::string& event) const {
        for (const auto& body :
             DevServiceAnalytics::received(sharedDevService().hook(), DevServiceAnalytics::kBatchPath))
            if (body.find(event) != std::string::npos)
                return true;
        for (const auto& path : filesUnder(run / "data"))
            if (path.filename() == "StoredLogs.plist" && ScratchFolder::read(path).find(event) != std::string::npos)
                return true;
        return false;
    }

    // The settings file unchanged for longer than the store waits before writing: no write is pending.
    bool preferencesSettle() const {
        std::string last = preferencesText();
        auto quietSince = Clock::now();
        const auto deadline = quietSince + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::string now = preferencesText();
            if (now != last) {
                last = std::move(now);
                quietSince = Clock::now();
            } else if (Clock::now() - quietSince > std::chrono::milliseconds(1600)) {
                return true;
            }
        }
        return false;
    }

    std::string preferencesText() const {
        for (const auto& path : filesUnder(run / "config"))
            if (path.extension() == ".json")
                return ScratchFolder::read(path);
        return {};
    }

    // A session open whose device holds its settings answer: once it answers, the program stores a per-device flag,
    // which only an orderly quit still writes when the stop follows at once.
    void openSessionWithASettingToCome() {
        device->holdMetricsAnswers(true);
        openSessionFromTheHomeWindow();
        // The session registered its clean-up with the crash monitor: the monitor's handlers are in place.
        ASSERT_TRUE(program->waitForLogLine("Crash signal monitoring has been started"));
        ASSERT_TRUE(waitUntil([&] { return deviceWasAskedForItsSettings(); }, std::chrono::seconds(30)));
        // Settings changed earlier are written first, so the device's flag is the only change the quit must write.
        ASSERT_TRUE(preferencesSettle());
        settingsBeforeTheStop = preferencesText();
    }

    // The device answers the held settings question; the program stores the device's flag.
    void changeTheSettingJustBeforeTheStop() {
        device->releaseHeldRpcAnswers();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // What the termination steps leave: status 0, the flag stored 100 ms before the stop in its file, the session's
    // end reported or kept, and the session out of the device's room.
    void expectAnOrderlyQuit(const std::optional<int>& status) {
        ASSERT_TRUE(status.has_value()) << "still running\n" << program->logText();
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << program->logText();
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        const std::string log = program->logText();
        EXPECT_NE(log.find("ShouldTerminateLater"), std::string::npos);
        EXPECT_NE(log.find("Streamer-reply terminate true"), std::string::npos);

        EXPECT_EQ(settingsBeforeTheStop.find(kAutoLockKey), std::string::npos)
            << "already written before the stop: the test shows nothing";
        EXPECT_NE(preferencesText().find(kAutoLockKey), std::string::npos);
        // The session's end, reported while the program quit, reached the service or the event library's store;
        // what the analytics library still held is in its cache.
        EXPECT_TRUE(sentOrStored("terminate_connection"));
        bool analyticsKept = false;
        for (const auto& path : filesUnder(run / "data"))
            analyticsKept = analyticsKept || (path.parent_path().filename() == "PindleLogs" && fs::file_size(path) > 0);
        EXPECT_TRUE(
            analyticsKept ||
            !DevServiceAnalytics::received(sharedDevService().hook(), DevServiceAnalytics::kUploadPath).empty());
        EXPECT_TRUE(waitUntil([&] { return device->connectedPeers().empty(); }, std::chrono::seconds(10)));
        // Nothing queued for the main thread was left behind unsaid.
        EXPECT_EQ(ScratchFolder::read(run / "program.out").find("main-queue work dropped"), std::string::npos)
            << ScratchFolder::read(run / "program.out");
    }

    ScratchFolder run;
    std::string settingsBeforeTheStop;
    std::unique_ptr<XvfbDisplay> xvfb;
    Display* x11 = nullptr;
    std::shared_ptr<SimDevice> device;
    std::unique_ptr<ProgramProcess> program;
};

TEST_F(ProgramSessionQuit, SIGTERMAfterASessionOpenedQuitsInOrder) {
    startSignedIn();
    openSessionWithASettingToCome();
    changeTheSettingJustBeforeTheStop();

    const auto signalled = Clock::now();
    program->signal(SIGTERM);
    const auto status = program->waitForExit();
    const double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
    RecordProperty("quit_seconds", std::to_string(seconds));
    std::printf("SIGTERM to exit: %.3f s\n", seconds);
    expectAnOrderlyQuit(status);
}

// A closed terminal, or a desktop whose logout hangs up on its programs.
TEST_F(ProgramSessionQuit, SIGHUPAfterASessionOpenedQuitsInOrderAsSIGTERMDoes) {
    startSignedIn();
    openSessionWithASettingToCome();
    changeTheSettingJustBeforeTheStop();
    program->signal(SIGHUP);
    expectAnOrderlyQuit(program->waitForExit());
}

// A desktop's logout through its session manager: the program saves itself when asked, then ends at the Die with
// its termination steps, with the home window and a session open.
TEST_F(ProgramSessionQuit, ASessionManagersLogoutEndsTheProgramInOrder) {
    XsmpSessionManager manager;
    ASSERT_FALSE(manager.address().empty());
    startSignedIn(manager.address());
    ASSERT_TRUE(waitUntil([&] { return manager.clientRegistered(); }, std::chrono::seconds(30)))
        << "the program never registered with the session manager";
    openSessionWithASettingToCome();
    changeTheSettingJustBeforeTheStop();

    manager.requestLogoutSave();
    ASSERT_TRUE(waitUntil([&] { return manager.saveDone(); }, std::chrono::seconds(10))) << program->logText();
    EXPECT_TRUE(manager.saveSucceeded());
    const auto told = Clock::now();
    manager.requestDie();
    const auto status = program->waitForExit();
    const double seconds = std::chrono::duration<double>(Clock::now() - told).count();
    RecordProperty("die_to_exit_seconds", std::to_string(seconds));
    std::printf("Die to exit: %.3f s\n", seconds);
    expectAnOrderlyQuit(status);
}

TEST_F(ProgramSessionQuit, SIGINTAfterASessionOpenedQuitsInOrderToo) {
    startSignedIn();
    openSessionFromTheHomeWindow();
    ASSERT_TRUE(program->waitForLogLine("Crash signal monitoring has been started"));
    program->signal(SIGINT);
    const auto status = program->waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_NE(program->logText().find("ShouldTerminateLater"), std::string::npos);
}

// The desktop session ends without asking the program first, or the X server dies: the program still stores what
// it must, its session leaves the device's room, and it ends without a fault: status 0 and no crash report for the
// next start.
TEST_F(ProgramSessionQuit, TheDisplayGoingAwayUnderASessionEndsTheProgramCleanly) {
    startSignedIn();
    device->holdMetricsAnswers(true);
    openSessionFromTheHomeWindow();
    ASSERT_TRUE(program->waitForLogLine("Crash signal monitoring has been started"));
    ASSERT_TRUE(waitUntil([&] { return deviceWasAskedForItsSettings(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(preferencesSettle());
    const std::string before = preferencesText();
    device->releaseHeldRpcAnswers();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // This process's own connection goes first: Xlib would end the test on its lost server.
    XCloseDisplay(x11);
    x11 = nullptr;
    xvfb.reset();
    const auto status = program->waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n"
                                    << ScratchFolder::read(run / "program.out");
    EXPECT_EQ(WEXITSTATUS(*status), 0) << ScratchFolder::read(run / "program.out");
    for (const auto& path : filesUnder(run / "state"))
        EXPECT_NE(path.parent_path().filename(), "CrashReports") << path;
    EXPECT_NE(program->logText().find("Quit: the display went away"), std::string::npos);
    EXPECT_EQ(before.find(kAutoLockKey), std::string::npos)
        << "already written before the display went: the test shows nothing";
    EXPECT_NE(preferencesText().find(kAutoLockKey), std::string::npos);
    EXPECT_TRUE(waitUntil([&] { return device->connectedPeers().empty(); }, std::chrono::seconds(10)));
}

TEST_F(ProgramSessionQuit, AFaultAfterASessionOpenedStillWritesTheCrashReport) {
    startSignedIn();
    openSessionFromTheHomeWindow();
    ASSERT_TRUE(program->waitForLogLine("Crash signal monitoring has been started"));
    program->signal(SIGSEGV);
    const auto status = program->waitForExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGSEGV);
    bool reported = false;
    for (const auto& path : filesUnder(run / "state"))
        reported = reported || (path.parent_path().filename() == "CrashReports" &&
                                path.filename().string().rfind("crash-", 0) == 0);
    EXPECT_TRUE(reported);
}

} // namespace
