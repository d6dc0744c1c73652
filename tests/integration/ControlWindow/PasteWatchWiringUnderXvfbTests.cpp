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

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Open inotify descriptors of this process: each watch holds one until its thread ends.
size_t inotifyDescriptors() {
    size_t count = 0;
    std::error_code error;
    for (fs::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error)) {
        std::error_code linkError;
        if (fs::read_symlink(it->path(), linkError).string() == "anon_inode:inotify")
            ++count;
    }
    return count;
}

class PasteWatchWiringUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the program's start installs them.
        Pasteboard::setGeneral(pasteboard);
        FileWatcher::setShared(std::make_shared<InotifyFileWatcher>());
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        FileWatcher::setShared(nullptr);
        Pasteboard::setGeneral(nullptr);
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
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
    const size_t held = inotifyDescriptors();

    {
        HungMountGuard guard(mount);
        window->window()->close();
        ASSERT_FALSE(guard.returned()) << "closing the window waited for the walk";
    }
    ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }));
    EXPECT_EQ(inotifyDescriptors(), held) << "the walk still waits in the mount";

    mount.release();
    EXPECT_TRUE(waitFor([&] { return inotifyDescriptors() < held; })) << "the walk did not end after the mount let go";
}

} // namespace
