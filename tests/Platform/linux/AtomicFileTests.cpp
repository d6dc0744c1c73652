/*
 * Checks that a file write replaces its target as a whole or not at all, each test in a scratch
 * folder of its own. write() returns an optional error, so an empty result means success. Counting
 * the folder's entries afterwards shows whether a temporary file was left beside the target.
 */
#include "Platform/AtomicFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

size_t entriesIn(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFileTest, WritesANewFileAndLeavesNoTemporaryBehind) {
    ScratchFolder scratch;

    // The length is given because the text holds a zero byte: without it the string would end
    // after the first 2 of its 4 characters.
    EXPECT_FALSE(AtomicFile::write(scratch / "a.json", std::string("{}\0x", 4)).has_value());

    EXPECT_EQ(ScratchFolder::read(scratch / "a.json"), std::string("{}\0x", 4));
    EXPECT_EQ(entriesIn(scratch.path()), 1u);
}

TEST(AtomicFileTest, ReplacingKeepsTheFilesPermissions) {
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "secret", "old");
    fs::permissions(scratch / "secret", fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_FALSE(AtomicFile::write(scratch / "secret", "new").has_value());

    EXPECT_EQ(ScratchFolder::read(scratch / "secret"), "new");
    // Replacing a file through a new one would give it default permissions unless the old ones are
    // carried over.
    EXPECT_EQ(fs::status(scratch / "secret").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFileTest, AMissingFolderIsAnErrorAndWritesNothing) {
    ScratchFolder scratch;

    const auto error = AtomicFile::write(scratch / "missing" / "a.json", "{}");

    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->is(AtomicFile::errorDomain, ENOENT));
    EXPECT_EQ(entriesIn(scratch.path()), 0u);
}

TEST(AtomicFileTest, AFailedRenameLeavesTheTargetAndNoTemporary) {
    ScratchFolder scratch;
    // A non-empty folder in the way cannot be replaced by a file.
    ScratchFolder::write(scratch / "target" / "inside", "kept");

    EXPECT_TRUE(AtomicFile::write(scratch / "target", "new").has_value());

    EXPECT_EQ(ScratchFolder::read(scratch / "target" / "inside"), "kept");
    EXPECT_EQ(entriesIn(scratch.path()), 1u);
}

} // namespace
