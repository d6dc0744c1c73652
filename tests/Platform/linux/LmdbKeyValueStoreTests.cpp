/*
 * Checks the LMDB store from typed values down to the files it leaves on disk.
 * LmdbEnvironment::open gives the environment for a folder, and environment->store gives a named
 * store inside it; the stores share one pair of files, so their ids have to be kept apart within
 * the database. LmdbEnvironment::initialize additionally makes KeyValueStore::open work for the
 * whole process, which TearDown undoes. Each test has its own temporary root, because environments
 * are shared per folder within a process.
 */
#include "Platform/KeyValueStore.h"
#include "Platform/Paths.h"
#include "Platform/linux/LmdbEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class LmdbKeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velkor-kv-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        folder_ = root_ / "KeyValueStore";
    }
    void TearDown() override {
        // The opener is process-wide. Left in place, it would make KeyValueStore::open("x")
        // succeed in tests that expect nullptr from it.
        KeyValueStore::setOpener(nullptr);
        fs::remove_all(root_);
    }

    fs::path root_;
    fs::path folder_;
};

TEST_F(LmdbKeyValueStoreTest, KeepsBytesAndTypedValues) {
    auto environment = LmdbEnvironment::open(folder_);
    ASSERT_TRUE(environment);
    auto store = environment->store("PageEventSentManagerData");

    // Five bytes with a zero byte and a line end among them; the explicit length keeps what
    // follows the zero byte.
    const std::string binary("a\0b\xff\n", 5);
    EXPECT_TRUE(store->setData("bytes", binary));
    EXPECT_TRUE(store->setData("empty", ""));
    EXPECT_TRUE(store->setDouble("Time_home", 1700000000.25));
    EXPECT_TRUE(store->setInt32("Number_home", -3));
    EXPECT_TRUE(store->setBool("flag", true));

    EXPECT_EQ(store->data("bytes"), binary);
    // An empty value is a value: it reads back as an empty string, while a missing key gives
    // nullopt.
    EXPECT_EQ(store->data("empty"), std::string());
    EXPECT_EQ(store->doubleValue("Time_home"), 1700000000.25);
    EXPECT_EQ(store->int32Value("Number_home"), -3);
    EXPECT_EQ(store->boolValue("flag"), true);
    EXPECT_EQ(store->data("missing"), std::nullopt);
    // A value of another width is not taken for a number.
    EXPECT_EQ(store->int32Value("Time_home"), std::nullopt);

    // Writing to an existing key replaces its value, even by one of another length.
    EXPECT_TRUE(store->setData("bytes", "second"));
    EXPECT_EQ(store->data("bytes"), "second");
    EXPECT_TRUE(store->removeValue("bytes"));
    // Removing a key that is not there succeeds too.
    EXPECT_TRUE(store->removeValue("bytes"));
    EXPECT_EQ(store->data("bytes"), std::nullopt);
}

TEST_F(LmdbKeyValueStoreTest, StoreIdsNeitherOverlapNorBecomeFiles) {
    auto environment = LmdbEnvironment::open(folder_);
    ASSERT_TRUE(environment);
    // Each of these would collide with another under a naive prefix, or escape the folder as a file name.
    const std::vector<std::string> ids = {"a", "a/b", "a%2Fb", "../../etc/x", "fileTransferMap_0_dev", ""};
    // All stores are written before any is read, each with its own index under the same key, so a
    // store that overwrote another would show the wrong number.
    for (size_t i = 0; i < ids.size(); ++i)
        ASSERT_TRUE(environment->store(ids[i])->setString("b/key", std::to_string(i))) << ids[i];
    for (size_t i = 0; i < ids.size(); ++i) {
        auto store = environment->store(ids[i]);
        EXPECT_EQ(store->string("b/key"), std::to_string(i)) << ids[i];
        // With a bare "id/" prefix, listing "a" would look for "a/" and also find "a/b/b/key",
        // which belongs to the store "a/b".
        EXPECT_EQ(store->allKeys(), std::vector<std::string>{"b/key"}) << ids[i];
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
        files.push_back(fs::relative(entry.path(), root_).string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(files.begin(), files.end());
    // Six stores add no files of their own: there is just LMDB's data file and its lock file.
    EXPECT_EQ(files, (std::vector<std::string>{"KeyValueStore", "KeyValueStore/data.mdb", "KeyValueStore/lock.mdb"}));
    EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(LmdbKeyValueStoreTest, RefusesKeysTooLongToStore) {
    auto environment = LmdbEnvironment::open(folder_);
    ASSERT_TRUE(environment);
    auto store = environment->store("s");
    // A key of exactly maxKeySize bytes is already too long for this store, so the room left to a
    // caller's key is smaller than that figure.
    const std::string longKey(environment->maxKeySize(), 'k');
    EXPECT_FALSE(store->setData(longKey, "v"));
    // Reading with such a key reports no value, as for any missing key.
    EXPECT_EQ(store->data(longKey), std::nullopt);
    EXPECT_TRUE(store->allKeys().empty());
}

TEST_F(LmdbKeyValueStoreTest, OneEnvironmentPerFolderInAProcess) {
    auto first = LmdbEnvironment::open(folder_);
    auto second = LmdbEnvironment::open(folder_);
    // Both calls must give the same object. LMDB does not allow one process to open an environment
    // twice, because closing one of them would drop the file locks of the other.
    EXPECT_EQ(first, second);
    first->store("x")->setString("k", "v");
    EXPECT_EQ(second->store("x")->string("k"), "v");
}

TEST_F(LmdbKeyValueStoreTest, ValuesWrittenByOneProcessAreReadByTheNext) {
    // The child opens, writes and exits; this process has not opened the folder before the fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // LMDB environments must not be carried across a fork, so parent and child each open their
    // own.
    if (child == 0) {
        auto environment = LmdbEnvironment::open(folder_);
        bool ok = environment && environment->store("fileTransferMap_7_dev")->setString("k", "from the child");
        // std::_Exit skips destructors and the rest of the test run. A normal return would take
        // the child through TearDown, which deletes the folder the parent is about to read.
        std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto environment = LmdbEnvironment::open(folder_);
    ASSERT_TRUE(environment);
    EXPECT_EQ(environment->store("fileTransferMap_7_dev")->string("k"), "from the child");
}

TEST_F(LmdbKeyValueStoreTest, InitializeInstallsTheOpener) {
    // Without an installed opener there is no store to give.
    EXPECT_EQ(KeyValueStore::open("x"), nullptr);
    ASSERT_TRUE(LmdbEnvironment::initialize(folder_));
    auto store = KeyValueStore::open("x");
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->setString("k", "v"));
    // A second open of the same id sees what was written through the first.
    EXPECT_EQ(KeyValueStore::open("x")->string("k"), "v");
}

TEST_F(LmdbKeyValueStoreTest, AFolderThatCannotBeCreatedOpensNothing) {
    // The unnamed stream is closed at the end of this statement, so the file exists when the next
    // line runs.
    std::ofstream(root_ / "blocker") << "a file where the folder should be";
    EXPECT_EQ(LmdbEnvironment::open(root_ / "blocker"), nullptr);
    // Here the parent of the folder is a regular file. The failed initialize must leave no opener
    // behind, as the next line checks.
    EXPECT_FALSE(LmdbEnvironment::initialize(root_ / "blocker" / "KeyValueStore"));
    EXPECT_EQ(KeyValueStore::open("x"), nullptr);
}

TEST_F(LmdbKeyValueStoreTest, DefaultFolderIsInsideApplicationSupport) {
    // The root is process-wide as well. EXPECT_EQ carries on after a mismatch, so the reset below
    // is reached either way.
    Paths::setRootForTesting(root_);
    EXPECT_EQ(LmdbEnvironment::defaultFolder(), root_ / "data" / "Velkor" / "KeyValueStore");
    Paths::setRootForTesting({});
}

} // namespace
