#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "tests/support/ScratchFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(ConfinedPath, KeepsDecodedComponentsThatStayInside) {
    const std::pair<std::string, const char*> accepted[] = {
        {"report.pdf", "report.pdf"},
        {"Photos\\2024\\a.jpg", "Photos/2024/a.jpg"},
        {"\\Photos\\a.jpg", "Photos/a.jpg"},
        {"a%2520b/c", "a b/c"},
        {"...", "..."},
        {"x..y", "x..y"},
    };
    for (const auto& [peer, expected] : accepted)
        EXPECT_EQ(FileTransferFileUntil::confinedPath(peer), fs::path(expected)) << peer;

    const std::string refused[] = {
        "",        "..\\x",   "%252e%252e/x",         "a/../../x", "C:\\x", "c:x", "a//b", "a/./b", "a/",
        "//etc/x", "%2F%2Fx", std::string("a\0b", 3), "a%2500b",   ".",     "..",
    };
    for (const auto& peer : refused)
        EXPECT_EQ(FileTransferFileUntil::confinedPath(peer), std::nullopt) << peer;
}

TEST(ConfinedPath, WritesBelowTheFolderAndMakesMissingFolders) {
    ScratchFolder folder;
    auto root = FileTransferFileUntil::openFolder(folder.path());
    ASSERT_TRUE(root.valid());
    const auto relative = FileTransferFileUntil::confinedPath("dir\\sub\\new.txt").value();
    auto file = FileTransferFileUntil::openConfined(root.get(), relative, O_WRONLY | O_CREAT | O_EXCL, 0644, true);
    ASSERT_TRUE(file.valid()) << file.error();
    ASSERT_EQ(::write(file.get(), "hi", 2), 2);
    file.reset();
    EXPECT_EQ(ScratchFolder::read(folder / "dir/sub/new.txt"), "hi");

    EXPECT_EQ(FileTransferFileUntil::createConfinedFolders(root.get(), fs::path("empty/inner")), 0);
    EXPECT_TRUE(fs::is_directory(folder / "empty/inner"));
}

TEST(ConfinedPath, NeverFollowsALinkOutOfTheFolder) {
    ScratchFolder outside;
    ScratchFolder folder;
    ScratchFolder::write(outside / "victim.txt", "keep");
    fs::create_directory_symlink(outside.path(), folder / "link");
    fs::create_symlink(outside / "victim.txt", folder / "file.txt");
    auto root = FileTransferFileUntil::openFolder(folder.path());

    auto throughFolder =
        FileTransferFileUntil::openConfined(root.get(), "link/victim.txt", O_WRONLY | O_TRUNC, 0, true);
    EXPECT_FALSE(throughFolder.valid());
    auto throughFile = FileTransferFileUntil::openConfined(root.get(), "file.txt", O_WRONLY | O_TRUNC, 0, false);
    EXPECT_FALSE(throughFile.valid());
    EXPECT_NE(FileTransferFileUntil::createConfinedFolders(root.get(), "link/new"), 0);
    EXPECT_EQ(ScratchFolder::read(outside / "victim.txt"), "keep");
    EXPECT_FALSE(fs::exists(outside / "new"));

    auto unchecked = FileTransferFileUntil::openConfined(root.get(), "../escape", O_WRONLY | O_CREAT, 0644, true);
    EXPECT_FALSE(unchecked.valid());
}

} // namespace
