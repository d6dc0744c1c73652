/*
 * Builds small zip files and unpacks them with PackageUnzipper into an "out" folder that the test
 * creates first. Checked are the contents and modes of what is unpacked, the refusal of entries
 * that would land outside the folder or are not plain files or folders, and the limits on size and
 * number of entries. Success is an empty optional, so a refusal shows as any other value.
 */
#include "tests/updater/UpdaterFixtures.h"
#include "updater/Installer/PackageUnzipper.h"

#include <gtest/gtest.h>

using namespace VelkorUpdater;
using UpdaterFixtures::ZipEntry;
namespace fs = std::filesystem;

namespace {

// Folders are not counted. The separate test for links is needed because is_regular_file follows a
// link and would miss one that leads nowhere.
size_t filesBelow(const fs::path& folder) {
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        count += entry.is_regular_file() || entry.is_symlink();
    return count;
}

TEST(PackageUnzipperTest, UnpacksFoldersFilesAndTheExecutableBitOnly) {
    ScratchFolder scratch;
    ASSERT_TRUE(UpdaterFixtures::makeZip(scratch / "p.zip", {{"v2/bin/", "", S_IFDIR | 0755},
                                                             {"v2/bin/Velkor", "program", S_IFREG | 06777},
                                                             {"v2/share/data", "data", S_IFREG | 0666},
                                                             {"v2/plain", "made elsewhere", 0}}));
    fs::create_directory(scratch / "out");
    EXPECT_EQ(PackageUnzipper::unpack(scratch / "p.zip", scratch / "out"), std::nullopt);
    EXPECT_EQ(ScratchFolder::read(scratch / "out/v2/bin/Velkor"), "program");
    // Of mode 06777 only the fact that it is executable survives: the setuid and setgid bits and
    // the write bits for group and others are gone, which gives 0755. In the same way 0666 becomes
    // 0644.
    EXPECT_EQ(fs::status(scratch / "out/v2/bin/Velkor").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(scratch / "out/v2/share/data").permissions(), fs::perms(0644));
    EXPECT_EQ(ScratchFolder::read(scratch / "out/v2/plain"), "made elsewhere");
}

TEST(PackageUnzipperTest, RefusesEntriesThatLeaveTheFolderOrAreNotPlainFiles) {
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
    };
    // Names that climb are chosen to land where the checks below look: from out, "a/../../x" goes
    // down to out/a, back to out and up to scratch, so it would create scratch/x.
    const Case cases[] = {
        {"parent component", {{"ok", "x"}, {"../x", "escaped"}}},
        {"inner parent component", {{"a/../../x", "escaped"}}},
        {"absolute name", {{"/tmp/velkor-absolute-entry", "escaped"}}},
        {"symbolic link", {{"link", "/etc/passwd", S_IFLNK | 0777}}},
        {"fifo", {{"fifo", "", S_IFIFO | 0644}}},
        {"device", {{"dev", "", S_IFCHR | 0644}}},
        {"repeated name", {{"same", "one"}, {"same", "two"}}},
        {"file then folder of the same name", {{"a", "file"}, {"a/b", "below"}}},
        {"backslash", {{"a\\..\\..\\x", "escaped"}}},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        ASSERT_TRUE(UpdaterFixtures::makeZip(scratch / "p.zip", c.entries)) << c.name;
        fs::create_directory(scratch / "out");
        EXPECT_NE(PackageUnzipper::unpack(scratch / "p.zip", scratch / "out"), std::nullopt) << c.name;
        EXPECT_FALSE(fs::exists(scratch / "x")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/velkor-absolute-entry")) << c.name;
        // Asks about the link itself, so one that was created is found whether or not its target
        // exists.
        EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "out/link"))) << c.name;
    }
}

TEST(PackageUnzipperTest, RefusesArchivesOverTheLimits) {
    ScratchFolder scratch;
    ASSERT_TRUE(
        UpdaterFixtures::makeZip(scratch / "p.zip", {{"a", std::string(3000, 'a')}, {"b", std::string(3000, 'b')}}));
    struct Case {
        PackageUnzipper::Limits limits;
        bool accepted;
    };
    // The two files unpack to 2 * 3000 = 6000 bytes, so a limit of 6000 is just enough and 5999 is
    // one byte short. The last case has ample bytes but allows one entry where there are two.
    const Case cases[] = {{{6000, 10}, true}, {{5999, 10}, false}, {{1 << 20, 1}, false}};
    for (const auto& c : cases) {
        // An accepted round leaves a and b behind; starting empty makes sure that a later refusal
        // comes from the limits.
        fs::remove_all(scratch / "out");
        fs::create_directory(scratch / "out");
        EXPECT_EQ(PackageUnzipper::unpack(scratch / "p.zip", scratch / "out", c.limits) == std::nullopt, c.accepted);
    }
}

TEST(PackageUnzipperTest, ADamagedOrMissingArchiveFails) {
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "not.zip", "this is no archive");
    fs::create_directory(scratch / "out");
    EXPECT_NE(PackageUnzipper::unpack(scratch / "not.zip", scratch / "out"), std::nullopt);
    EXPECT_NE(PackageUnzipper::unpack(scratch / "missing.zip", scratch / "out"), std::nullopt);
    // Neither failure may leave a file behind, so one count after both calls is enough.
    EXPECT_EQ(filesBelow(scratch / "out"), 0u);
}

} // namespace
