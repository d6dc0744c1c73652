/*
 * Runs the real updater on a private X server and works its window with synthetic mouse clicks, to
 * see what closing and pausing do at different stages of an update. The updater is started with
 * DISPLAY naming that server, its window is recognised by its 640 by 480 size, and clicks are
 * offsets from the position found. Outcomes are read from outside the process: its wait status,
 * the installed version, files in the scratch folder and the events DevService recorded. Tests are
 * skipped when no display could be opened.
 */
#include "tests/integration/Updater/UpdaterProgramTest.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace fs = std::filesystem;

namespace {

// An X server of its own for one test; the display number comes back through a pipe once it accepts clients.
class VirtualDisplay final {
public:
    // Any step that fails leaves display_ null, which the tests check before they use the object.
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // The server picks a free display number itself and writes it to this descriptor, which
        // the child inherits because pipe sets no close-on-exec flag.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> arguments{"/usr/bin/Xvfb", "-displayfd", fd,   "-screen", "0",
                                           "1280x1024x24",  "-nolisten",  "tcp"};
        // These pointers lead into the strings of arguments, so that vector must stay unchanged
        // until the spawn call has returned.
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&server_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            server_ = -1;
        ::close(fds[1]);
        // The parent's copy of the write end is closed by now, so a server that dies early gives
        // end of file at once instead of using up the 20 seconds. A reply of "99" and a newline
        // becomes ":99"; the byte kept back in the read leaves the text terminated.
        pollfd polled{fds[0], POLLIN, 0};
        char text[32] = {};
        if (server_ > 0 && ::poll(&polled, 1, 20000) > 0 && ::read(fds[0], text, sizeof text - 1) > 0)
            name_ = ":" + std::string(text).substr(0, std::string(text).find('\n'));
        ::close(fds[0]);
        if (!name_.empty())
            display_ = XOpenDisplay(name_.c_str());
    }
    ~VirtualDisplay() {
        // The client side closes first: by default Xlib ends the whole process when it finds its
        // connection lost.
        if (display_)
            XCloseDisplay(display_);
        // The check also keeps kill away from -1, which would signal every process this user may
        // signal.
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            UpdaterFixtures::waitForExit(server_);
        }
    }

    [[nodiscard]] Display* display() const { return display_; }
    [[nodiscard]] const std::string& name() const { return name_; }

    // The screen position of a shown top-level window of the size, if there is one.
    std::optional<std::pair<int, int>> windowOfSize(int width, int height) {
        // No window manager is started on this server, so top-level windows stay direct children
        // of the root and one level of the tree is enough. display_ must not be null here.
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned count = 0;
        std::optional<std::pair<int, int>> found;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count && !found; ++i) {
            // A window that is created but not yet mapped can already have the right size, so it
            // has to be viewable as well.
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
                attributes.width == width && attributes.height == height) {
                int x = 0, y = 0;
                Window child = 0;
                // Translates the window's own origin into root coordinates, the ones click
                // expects.
                XTranslateCoordinates(display_, children[i], root, 0, 0, &x, &y, &child);
                found = std::pair{x, y};
            }
        }
        // Xlib allocated the list; it is null when the root has no children.
        if (children)
            XFree(children);
        return found;
    }

    void click(int x, int y) {
        XTestFakeMotionEvent(display_, -1, x, y, 0);
        XTestFakeButtonEvent(display_, 1, True, 0);
        XTestFakeButtonEvent(display_, 1, False, 0);
        // The requests sit in Xlib's buffer, and nothing here waits for a reply that would send
        // them.
        XFlush(display_);
    }

private:
    pid_t server_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

// startShown stores the window's position in the member that clickClose dereferences, so a test
// asserts that it is set before it clicks.
class UpdaterWindowUnderXvfbTest : public UpdaterProgramTest {
protected:
    // The updater on a display of its own, its window found.
    pid_t startShown(VirtualDisplay& screen, const DevServiceRelease& release) {
        ::setenv("DISPLAY", screen.name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Started between the two changes of QT_QPA_PLATFORM, so the updater draws on the X server
        // while programs started later go back to offscreen.
        const pid_t updater = output.start(root / "bin/VelkorUpdater", arguments(release));
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // An ASSERT cannot be used in a function that returns a value, so the failure is only
        // recorded here and the tests assert the window themselves.
        EXPECT_TRUE(testLoop().runUntil([&] { return (window = screen.windowOfSize(640, 480)).has_value(); },
                                        std::chrono::seconds(30)));
        return updater;
    }
    // The close button: 20 points from the left edge, in the middle of the 48-point title strip.
    void clickClose(VirtualDisplay& screen) { screen.click(window->first + 26, window->second + 24); }
    // Whether the process ended within the limit; its wait status then.
    std::optional<int> exitOf(pid_t pid, std::chrono::seconds limit) {
        int status = 0;
        // WNOHANG yields 0 while the process runs and the pid once it has ended. That call also
        // reaps it, so the pid must not be signalled or waited for after a status came back.
        if (testLoop().runUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit))
            return status;
        return std::nullopt;
    }
    bool received(const std::string& name) {
        bool headersRight = false;
        const auto events = receivedEvents(headersRight);
        return std::find(events.begin(), events.end(), name) != events.end();
    }

    std::optional<std::pair<int, int>> window;
};

TEST_F(UpdaterWindowUnderXvfbTest, ClosingTheWindowBeforeTheInstallationEndsTheUpdater) {
    VirtualDisplay screen;
    if (!screen.display())
        GTEST_SKIP() << "no virtual X server";
    const auto release = publish();
    // The hold is set before the updater starts, so that it is in place for the first package
    // request.
    sharedDevService().hook().holdPackagesAfter(100);
    const pid_t updater = startShown(screen, release);
    ASSERT_TRUE(window);
    // Waits until the package has been asked for, so the click falls into the download and not
    // before it.
    ASSERT_TRUE(testLoop().runUntil([&] { return packageRequests() == 1; }, std::chrono::seconds(30)));

    clickClose(screen);
    const auto status = exitOf(updater, std::chrono::seconds(30));
    // The clean-up comes before the assertion, which would otherwise leave the test with the
    // updater still running.
    if (!status) {
        ::kill(updater, SIGKILL);
        UpdaterFixtures::waitForExit(updater);
    }
    ASSERT_TRUE(status) << "the updater went on without a window";
    EXPECT_EQ(installedVersion(), "1");
    const fs::path download = scratch / "data/Velkor" / Bundle::updaterIdentifier() / "download";
    // Closing must also take the partial download away, not just end the process.
    EXPECT_FALSE(fs::exists(download / "updater.zip.part"));
}

TEST_F(UpdaterWindowUnderXvfbTest, ClosingTheWindowDuringTheInstallationLetsItFinish) {
    VirtualDisplay screen;
    if (!screen.display())
        GTEST_SKIP() << "no virtual X server";
    // The running program ignores the request to quit: the installation waits for it the whole grace time.
    ScratchFolder::write(root / "share/velkor/stubborn", "");
    // Reading version 1 from the output shows that the old program is up before the updater
    // starts.
    output.start(root / "bin/Velkor");
    ASSERT_EQ(output.nextFixtureVersion(), "1");
    const auto release = publish();
    const pid_t updater = startShown(screen, release);
    ASSERT_TRUE(window);
    // The start event marks the stage under test: a click before it would fall into the case of
    // the test above.
    ASSERT_TRUE(testLoop().runUntil([&] { return received("install_update_start"); }, std::chrono::seconds(60)));

    clickClose(screen);
    // The new version announces itself only after the old one is replaced, so the limit has to
    // cover the grace time too.
    EXPECT_EQ(output.nextFixtureVersion(60000), "2");
    const auto status = exitOf(updater, std::chrono::seconds(60));
    if (!status) {
        ::kill(updater, SIGKILL);
        UpdaterFixtures::waitForExit(updater);
    }
    ASSERT_TRUE(status);
    EXPECT_EQ(installedVersion(), "2");
    // The close must not be reported as a stopped update either.
    EXPECT_FALSE(received("update_stop"));
}

TEST_F(UpdaterWindowUnderXvfbTest, AClickOnTheControlButtonPausesTheDownload) {
    VirtualDisplay screen;
    if (!screen.display())
        GTEST_SKIP() << "no virtual X server";
    ::setenv("DISPLAY", screen.name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const auto release = publish();
    sharedDevService().hook().holdPackagesAfter(100);
    const pid_t updater = output.start(root / "bin/VelkorUpdater", arguments(release));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::optional<std::pair<int, int>> window;
    // The matched width also fixes the click below: 320 is the middle of 640.
    ASSERT_TRUE(testLoop().runUntil([&] { return (window = screen.windowOfSize(640, 480)).has_value(); },
                                    std::chrono::seconds(30)));
    ASSERT_TRUE(testLoop().runUntil([&] { return packageRequests() == 1; }, std::chrono::seconds(30)));
    // The button is 200 × 40, centred, 26 points below the progress bar.
    screen.click(window->first + 320, window->second + 392);
    // The event reaching DevService shows that the click hit the button and that the updater acted
    // on it.
    ASSERT_TRUE(testLoop().runUntil(
        [&] {
            bool headersRight = false;
            const auto events = receivedEvents(headersRight);
            return std::find(events.begin(), events.end(), "update_pause") != events.end();
        },
        std::chrono::seconds(30)));
    // Optional picture of the whole screen, written to the path in the variable. It is taken and
    // waited for while the updater still shows its window.
    if (const char* shot = std::getenv("VELKOR_UPDATER_SCREENSHOT")) {
        const pid_t import = output.start("/usr/bin/import", {"-display", screen.name(), "-window", "root", shot});
        UpdaterFixtures::waitForExit(import);
    }
    ::kill(updater, SIGKILL);
    // Nothing in this test makes the updater end by itself, so it is killed and then waited for.
    UpdaterFixtures::waitForExit(updater);
    EXPECT_EQ(installedVersion(), "1");
}

} // namespace
