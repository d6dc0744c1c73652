#include "Platform/linux/InotifyFileWatcher.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <fstream>
#include <gmock/gmock.h>
#include <mutex>

namespace {

namespace fs = std::filesystem;

class InotifyFileWatcherTest : public ::testing::Test {
protected:
    void create(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    bool seen(const fs::path& path) {
        std::lock_guard lock(mutex);
        return std::find(paths.begin(), paths.end(), path.string()) != paths.end();
    }
    bool waitSeen(const fs::path& path) {
        return testLoop().runUntil([&] { return seen(path); });
    }
    FileWatcher::Handler handler() {
        return [this](const FileWatchEvent& event) {
            std::lock_guard lock(mutex);
            if (event.created && event.isFile)
                paths.push_back(event.path);
        };
    }

    ScratchFolder scratch;
    InotifyFileWatcher watcher;
    std::mutex mutex;
    std::vector<std::string> paths;
    int owner = 0;
};

TEST_F(InotifyFileWatcherTest, CreatedFilesAnywhereBelowIncludingNewFoldersButNotHiddenOrExcludedOnes) {
    fs::create_directories(scratch / "home/Desktop");
    fs::create_directories(scratch / "home/.cache");
    fs::create_directories(scratch / "home/data/Velkor");
    ASSERT_TRUE(
        watcher.startWatching(&owner, {(scratch / "home").string()}, {(scratch / "home/data").string()}, handler()));
    EXPECT_FALSE(watcher.startWatching(&owner, {(scratch / "home").string()}, {}, handler()));

    create(scratch / "home/.cache/x.txt");
    create(scratch / "home/data/Velkor/y.txt");
    create(scratch / "home/Desktop/a.txt");
    ASSERT_TRUE(waitSeen(scratch / "home/Desktop/a.txt"));
    // A file made in a new folder before its watch was added counts too.
    create(scratch / "home/New/Deeper/b.txt");
    ASSERT_TRUE(waitSeen(scratch / "home/New/Deeper/b.txt"));
    create(scratch / "home/New/Deeper/c.txt");
    ASSERT_TRUE(waitSeen(scratch / "home/New/Deeper/c.txt"));
    EXPECT_FALSE(seen(scratch / "home/.cache/x.txt"));
    EXPECT_FALSE(seen(scratch / "home/data/Velkor/y.txt"));

    watcher.stopWatching(&owner);
    EXPECT_FALSE(watcher.isWatching(&owner));
}

} // namespace
