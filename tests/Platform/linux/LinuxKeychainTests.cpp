/*
 * Exercises the file fallback of LinuxKeychain with the Secret Service switched off. Each test
 * gets a fresh temporary root, and the keychain folder below it is left for the keychain to
 * create. Values are written through one keychain and often read through a newly made one, which
 * shows that they reached the items file and not just memory. Other tests alter the folder or the
 * file between two keychains to see how links, loose permissions, damaged lines and an unreadable
 * store are handled.
 */
#include "Platform/linux/LinuxKeychain.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class LinuxKeychainTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velkor-keychain-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and it returns that same buffer.
        root_ = ::mkdtemp(pattern.data());
        folder_ = root_ / "Keychain";
    }
    void TearDown() override { fs::remove_all(root_); }

    LinuxKeychain makeKeychain() {
        // The false leaves the Secret Service out, so the outcome does not depend on a service
        // running on the machine.
        return LinuxKeychain(
            LinuxKeychain::Options{folder_, false, [this](const std::string& w) { warnings_.push_back(w); }});
    }

    // Permission bits only, without the file type. lstat does not follow links, so a link would
    // show its own mode and not that of its target.
    static unsigned mode(const fs::path& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode & 0777;
    }

    fs::path root_;
    fs::path folder_;
    std::vector<std::string> warnings_;
};

TEST_F(LinuxKeychainTest, FallbackFileKeepsItemsForThisUserOnly) {
    auto keychain = makeKeychain();
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // six characters, a line end, the zero byte and 0xff make 9.
    const std::string binary("tok en\n\0\xff", 9);
    EXPECT_TRUE(keychain.save("com.velkor", "KAVO_TOLM__MACtoken", binary));
    EXPECT_TRUE(keychain.save("com.velkor", "other", "x"));
    // The second save under the same service and account replaces the first, so "y" is expected
    // below.
    EXPECT_TRUE(keychain.save("com.velkor", "other", "y"));
    EXPECT_EQ(keychain.read("com.velkor", "KAVO_TOLM__MACtoken"), binary);
    // The service is part of the key: the same account under another service has no item.
    EXPECT_EQ(keychain.read("elsewhere", "KAVO_TOLM__MACtoken"), std::nullopt);

    EXPECT_EQ(mode(folder_), 0700u);
    EXPECT_EQ(mode(folder_ / "items"), 0600u);
    // The value never appears in the clear on disk.
    std::ifstream in(folder_ / "items");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.find("tok en"), std::string::npos);

    auto next = makeKeychain();
    EXPECT_EQ(next.read("com.velkor", "KAVO_TOLM__MACtoken"), binary);
    EXPECT_EQ(next.read("com.velkor", "other"), "y");
    EXPECT_TRUE(next.remove("com.velkor", "KAVO_TOLM__MACtoken"));
    // Removing an item that is already gone counts as success.
    EXPECT_TRUE(next.remove("com.velkor", "KAVO_TOLM__MACtoken"));
    EXPECT_EQ(makeKeychain().read("com.velkor", "KAVO_TOLM__MACtoken"), std::nullopt);
    EXPECT_EQ(makeKeychain().read("com.velkor", "other"), "y");
}

TEST_F(LinuxKeychainTest, WarnsOnceThatNoSecretServiceAnswered) {
    auto keychain = makeKeychain();
    // Making a keychain does not warn; the first operation does.
    EXPECT_TRUE(warnings_.empty());
    keychain.read("s", "a");
    keychain.save("s", "a", "v");
    keychain.remove("s", "a");
    ASSERT_EQ(warnings_.size(), 1u);
    // The warning names the file where the secrets go instead.
    EXPECT_NE(warnings_[0].find((folder_ / "items").string()), std::string::npos);
    EXPECT_FALSE(keychain.usesSecretService());
}

TEST_F(LinuxKeychainTest, TightensAFolderLeftOpenToOthers) {
    fs::create_directories(folder_);
    ::chmod(folder_.c_str(), 0755);
    EXPECT_TRUE(makeKeychain().save("s", "a", "v"));
    EXPECT_EQ(mode(folder_), 0700u);
}

// Following the link would put secrets into a folder of someone else's choosing, so the save has
// to fail and leave the target empty.
TEST_F(LinuxKeychainTest, RefusesALinkInPlaceOfTheFolder) {
    fs::create_directories(root_ / "elsewhere");
    fs::create_directory_symlink(root_ / "elsewhere", folder_);
    auto keychain = makeKeychain();
    EXPECT_FALSE(keychain.save("s", "a", "v"));
    EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
}

TEST_F(LinuxKeychainTest, SkipsDamagedLinesAndKeepsTheRest) {
    auto keychain = makeKeychain();
    ASSERT_TRUE(keychain.save("s", "a", "v"));
    {
        std::ofstream out(folder_ / "items", std::ios::app);
        // Two damaged lines: the first is not hexadecimal, the second is but stands alone on its
        // line.
        out << "zz not-hex\n61\n";
    }
    EXPECT_EQ(makeKeychain().read("s", "a"), "v");
}

TEST_F(LinuxKeychainTest, ADamagedLineIsReportedOnceAndKeptByTheNextStore) {
    ASSERT_TRUE(makeKeychain().save("s", "a", "v"));
    {
        std::ofstream out(folder_ / "items", std::ios::app);
        out << "zz not-hex\n61\n";
    }
    // Drops the warning that the first keychain gave about the missing service.
    warnings_.clear();
    auto keychain = makeKeychain();
    EXPECT_EQ(keychain.read("s", "a"), "v");
    EXPECT_EQ(keychain.read("s", "b"), std::nullopt);
    ASSERT_TRUE(keychain.save("s", "b", "w"));
    ASSERT_TRUE(keychain.remove("s", "a"));

    // Counted apart, because the same list also receives the warning that no Secret Service is in
    // use.
    size_t damageWarnings = 0;
    for (const auto& warning : warnings_) {
        if (warning.find("damaged") != std::string::npos) {
            ++damageWarnings;
            // The damaged text may be part of a secret, so the warning must not quote it.
            EXPECT_EQ(warning.find("not-hex"), std::string::npos) << warning;
        }
    }
    // One warning covers both damaged lines and all four operations above.
    EXPECT_EQ(damageWarnings, 1u);
    std::ifstream in(folder_ / "items");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both save and remove have changed the store by now, and the lines that could not be
    // understood are still in it.
    EXPECT_NE(content.find("zz not-hex\n"), std::string::npos);
    // The leading line end makes this match a whole line, not a "61" that ends a longer one.
    EXPECT_NE(content.find("\n61\n"), std::string::npos);
    EXPECT_EQ(makeKeychain().read("s", "b"), "w");
}

} // namespace

// read gives nullopt both for a missing item and for a failure; lookup tells them apart through
// its status. A caller that took a failure for "no item" might overwrite a secret that still
// exists.
TEST_F(LinuxKeychainTest, LookupTellsNoItemFromAnUnreadableStore) {
    auto keychain = makeKeychain();
    EXPECT_EQ(keychain.lookup("s", "a").status, KeychainLookup::Status::noItem);
    ASSERT_TRUE(keychain.save("s", "a", "v"));
    auto found = keychain.lookup("s", "a");
    EXPECT_EQ(found.status, KeychainLookup::Status::found);
    EXPECT_EQ(found.value, "v");
    EXPECT_EQ(keychain.lookup("s", "b").status, KeychainLookup::Status::noItem);

    // Something that is not our file stands where the items live.
    fs::remove(folder_ / "items");
    // A folder named "items" cannot be read as a file. The keychains below are new, so nothing
    // remembered from the earlier one can answer.
    fs::create_directory(folder_ / "items");
    EXPECT_EQ(makeKeychain().lookup("s", "a").status, KeychainLookup::Status::failed);
    EXPECT_EQ(makeKeychain().read("s", "a"), std::nullopt);
}
