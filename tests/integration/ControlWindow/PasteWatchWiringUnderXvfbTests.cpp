// A control window opened as the program opens it, with the program's inotify watch: the paste watch that a copy on
// the device starts walks the home folder, and a folder there that hangs like a network mount whose server went
// away must not hold up the window's closing.
#include "DevService/SimDevice/SimClipboard.h"
#include "Platform/FileWatcher.h"
#include "Platform/Pasteboard.h"
#include "Platform/fake/FakePasteboard.h"
#include "Platform/linux/InotifyFileWatcher.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"
#include "tests/support/HungMount.h"

namespace {

class PasteWatchWiringUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the program's start installs them.
        Pasteboard::setGeneral(pasteboard);
        FileWatcher::setShared(watcher);
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        FileWatcher::setShared(nullptr);
        Pasteboard::setGeneral(nullptr);
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    // The watcher's own descriptors are counted: other parts of the process (the desktop's, Qt's) may hold some.
    std::shared_ptr<InotifyFileWatcher> watcher = std::make_shared<InotifyFileWatcher>();
};

TEST_F(PasteWatchWiringUnderXvfb, ClosingTheWindowWhileTheWatchWaitsInAHungMountReturnsAndTheWalkEndsLater) {
    HungMount mount(Paths::home() / "Net");
    if (!mount.ok())
        GTEST_SKIP() << "no FUSE mount here";
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));

    // A copy on the device: its placeholder goes on the pasteboard and the paste watch starts walking home.
    device->clipboard().copyFiles({{"a.txt", "abc"}});
    ASSERT_TRUE(waitFor([&] { return !pasteboard->items().empty(); }));
    ASSERT_TRUE(waitFor([&] { return mount.entered(); })) << "the walk never reached the mount";
    const size_t held = watcher->openDescriptors();
    ASSERT_GT(held, 0u);

    {
        HungMountGuard guard(mount);
        window->window()->close();
        ASSERT_FALSE(guard.returned()) << "closing the window waited for the walk";
    }
    ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }));
    EXPECT_EQ(watcher->openDescriptors(), held) << "the walk still waits in the mount";

    mount.release();
    EXPECT_TRUE(waitFor([&] { return watcher->openDescriptors() < held; }))
        << "the walk did not end after the mount let go";
}

} // namespace
