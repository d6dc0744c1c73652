/*
 * Tests the inotify watcher on real files: created files reported below whole folder trees, reads
 * reported for single files, the bound on the number of watches, and disks mounted later. The
 * watcher works on a thread of its own, so a test first waits until enough folders are watched,
 * then makes files and waits for their events. The handler gathers paths under a lock that the
 * test's own checks take as well. To show that something is not reported, a test first waits for a
 * later event or lets some time pass.
 */
#include "Platform/linux/InotifyFileWatcher.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <gmock/gmock.h>
#include <mutex>
#include <sys/mount.h>

namespace {

namespace fs = std::filesystem;

// Shared by the tests: a scratch tree, one watcher, and a handler that records created files and
// limit reports in separate lists.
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
            // New folders also raise events; only files are recorded, so paths holds nothing else.
            if (event.created && event.isFile)
                paths.push_back(event.path);
            if (event.limitReached)
                limits.push_back(event.path);
        };
    }
    // The folders are added on the watch's own thread.
    bool waitWatched(InotifyFileWatcher& on, size_t folders) {
        // At least, not exactly, as the count may pass the awaited number between two looks.
        // Without this wait a file could be made before its folder is watched.
        return testLoop().runUntil([&] { return on.watchedFolders(&owner) >= folders; });
    }

    ScratchFolder scratch;
    InotifyFileWatcher watcher;
    std::mutex mutex;
    std::vector<std::string> paths;
    std::vector<std::string> limits;
    // Only its address matters: it is the key under which a watch is started, asked about and
    // stopped.
    int owner = 0;
};

TEST_F(InotifyFileWatcherTest, CreatedFilesAnywhereBelowIncludingNewFoldersButNotHiddenOrExcludedOnes) {
    fs::create_directories(scratch / "home/Desktop");
    fs::create_directories(scratch / "home/.cache");
    fs::create_directories(scratch / "home/data/Velkor");
    ASSERT_TRUE(
        watcher.startWatching(&owner, {(scratch / "home").string()}, {(scratch / "home/data").string()}, handler()));
    // A second start for the same owner is refused while the first is running.
    EXPECT_FALSE(watcher.startWatching(&owner, {(scratch / "home").string()}, {}, handler()));
    // Two folders are expected: home and Desktop. The hidden .cache and the excluded data are not
    // counted.
    ASSERT_TRUE(waitWatched(watcher, 2));

    // The two files that must stay unseen are made first, so the events awaited later give a wrong
    // report time to show up before the final checks.
    create(scratch / "home/.cache/x.txt");
    create(scratch / "home/data/Velkor/y.txt");
    create(scratch / "home/Desktop/a.txt");
    ASSERT_TRUE(waitSeen(scratch / "home/Desktop/a.txt"));
    // A file made in a new folder before its watch was added counts too.
    create(scratch / "home/New/Deeper/b.txt");
    ASSERT_TRUE(waitSeen(scratch / "home/New/Deeper/b.txt"));
    // Made only after b.txt was seen, so this one tests the new folder's own watch rather than the
    // first look into it.
    create(scratch / "home/New/Deeper/c.txt");
    ASSERT_TRUE(waitSeen(scratch / "home/New/Deeper/c.txt"));
    EXPECT_FALSE(seen(scratch / "home/.cache/x.txt"));
    EXPECT_FALSE(seen(scratch / "home/data/Velkor/y.txt"));

    watcher.stopWatching(&owner);
    EXPECT_FALSE(watcher.isWatching(&owner));
}

// A read of the file is told; a write of it is not, and the watch of a newer file takes the place of the older.
TEST_F(InotifyFileWatcherTest, AReadWatchTellsReadsOfItsFileOnly) {
    create(scratch / "old");
    create(scratch / "new");
    // Atomic, because the callbacks may run on a thread other than the one that checks the counts.
    std::atomic<int> oldReads = 0;
    std::atomic<int> newReads = 0;
    ASSERT_TRUE(watcher.watchReads(&owner, (scratch / "old").string(), [&] { ++oldReads; }));
    // Opened for appending, so it is written without being read. The count must be exactly 1 after
    // the read that follows, which it would pass if writes were told too.
    std::ofstream(scratch / "old", std::ios::app) << "y";
    (void)std::ifstream(scratch / "old").get();
    ASSERT_TRUE(testLoop().runUntil([&] { return oldReads == 1; }));

    // Same owner, other file: this replaces the watch of "old", so reading "old" again must leave
    // its count at 1.
    ASSERT_TRUE(watcher.watchReads(&owner, (scratch / "new").string(), [&] { ++newReads; }));
    (void)std::ifstream(scratch / "old").get();
    std::ofstream(scratch / "new", std::ios::app) << "y";
    (void)std::ifstream(scratch / "new").get();
    ASSERT_TRUE(testLoop().runUntil([&] { return newReads == 1; }));
    EXPECT_EQ(oldReads, 1);
    watcher.stopWatchingReads(&owner);
    // A file that does not exist cannot be watched, and the result says so.
    EXPECT_FALSE(watcher.watchReads(&owner, (scratch / "missing").string(), [] {}));
}

TEST_F(InotifyFileWatcherTest, PastItsBoundTheWatchSaysSoOnceAndKeepsTheFoldersThatComeFirst) {
    // Home holds a tree wider than the bound; the desktop is named first, so it is among the watched.
    for (int i = 0; i < 40; ++i)
        fs::create_directories(scratch / "home/src" / std::to_string(i) / "deeper");
    fs::create_directories(scratch / "home/Desktop");
    // The tree has 83 folders: home, Desktop, src, 40 numbered ones and a "deeper" in each. A
    // bound of 10 covers the first three and only 7 of the numbered ones.
    InotifyFileWatcher bounded(10);
    ASSERT_TRUE(bounded.startWatching(&owner, {(scratch / "home").string(), (scratch / "home/Desktop").string()}, {},
                                      handler()));
    ASSERT_TRUE(testLoop().runUntil([&] {
        std::lock_guard lock(mutex);
        return !limits.empty();
    }));
    EXPECT_EQ(bounded.watchedFolders(&owner), 10u);
    create(scratch / "home/Desktop/pasted.txt");
    ASSERT_TRUE(waitSeen(scratch / "home/Desktop/pasted.txt"));
    // Breadth first: the first level of the tree is watched before anything deeper.
    create(scratch / "home/src/x.txt");
    ASSERT_TRUE(waitSeen(scratch / "home/src/x.txt"));
    // With 10 watches spent breadth first, no "deeper" folder gets one, so this file must go
    // unnoticed.
    create(scratch / "home/src/30/deeper/y.txt");
    // The condition never holds, so this simply runs the loop for 200 ms and gives a wrong event
    // the chance to arrive.
    testLoop().runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(seen(scratch / "home/src/30/deeper/y.txt"));
    std::lock_guard lock(mutex);
    // Many folders were passed over, but the limit is reported once and not for each of them.
    EXPECT_EQ(limits.size(), 1u);
}

// A disk mounted after the watch began, over a folder the watch holds and in a volume folder made only for it (as
// the first removable disk makes /media/<user>), is watched: a paste there is seen.
TEST_F(InotifyFileWatcherTest, DisksMountedBelowTheWatchedFoldersAfterItBeganAreWatched) {
    fs::create_directories(scratch / "home/Disk");
    fs::create_directories(scratch / "home/.hidden/Disk");
    ASSERT_TRUE(
        watcher.startWatching(&owner, {(scratch / "home").string(), (scratch / "media").string()}, {}, handler()));
    // Home and home/Disk; the media folder does not exist yet and is only named as a root.
    ASSERT_TRUE(waitWatched(watcher, 2));
    // Unmounts at the end of the test, also when an assertion leaves it early. As a local it is
    // destroyed before the fixture's scratch folder, which could not be removed with disks still
    // mounted in it. MNT_DETACH works even while a mount is in use.
    struct Mounts {
        std::vector<fs::path> at;
        ~Mounts() {
            for (const auto& path : at)
                ::umount2(path.c_str(), MNT_DETACH);
        }
        bool mount(const fs::path& path) {
            fs::create_directories(path);
            // Mounting needs privileges that a normal test run lacks; the first failure therefore
            // skips the test, while later ones count as errors.
            if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m") != 0)
                return false;
            at.push_back(path);
            return true;
        }
    } mounts;
    if (!mounts.mount(scratch / "home/Disk"))
        GTEST_SKIP() << "no mount here";
    ASSERT_TRUE(mounts.mount(scratch / "media/usb"));
    ASSERT_TRUE(mounts.mount(scratch / "home/.hidden/Disk"));
    // Two more than before the mounts. The disk inside .hidden adds none, which the exact count at
    // the end confirms.
    ASSERT_TRUE(waitWatched(watcher, 4)) << "the mounted disks were not added";

    create(scratch / "home/Disk/pasted.txt");
    create(scratch / "media/usb/pasted.txt");
    create(scratch / "home/.hidden/Disk/x.txt");
    ASSERT_TRUE(waitSeen(scratch / "home/Disk/pasted.txt"));
    ASSERT_TRUE(waitSeen(scratch / "media/usb/pasted.txt"));
    EXPECT_FALSE(seen(scratch / "home/.hidden/Disk/x.txt"));
    EXPECT_EQ(watcher.watchedFolders(&owner), 4u);
}

} // namespace
