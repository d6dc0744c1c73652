#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(FileTransferFileUntil, DecodesPeerTextUntilStable) {
    const std::pair<const char*, const char*> cases[] = {
        {"%255Cfoo%5C%5Cbar", "foo/bar"},
        {"a%2520b", "a b"},
        {"dir\\\\\\sub\\file.txt", "dir/sub/file.txt"},
        {"//twice", "/twice"},
        {"/once", "once"},
        {"100%", "100%"},
        {"%41%zz", "%41%zz"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(FileTransferFileUntil::decodePercentEncoding(input), expected) << input;
}

TEST(FileTransferFileUntil, RelativePathTakesWhatFollowsTheLastBase) {
    const fs::path file = "/x/a/b/c.txt";
    EXPECT_EQ(FileTransferFileUntil::relativePath(file, "/x/a"), "b/c.txt");
    EXPECT_EQ(FileTransferFileUntil::relativePath(file, ""), "c.txt");
    EXPECT_EQ(FileTransferFileUntil::relativePath(file, "/y"), "");
    EXPECT_EQ(FileTransferFileUntil::relativePath("/a/x/a/x/f", "/x"), "f");
}

TEST(FileTransferFileUntil, UniqueNamesSkipTakenNamesAndUnfinishedDownloads) {
    ScratchFolder folder;
    for (const char* name : {"report.pdf", "report(1).pdf.downloading", "notes", "free.txt.downloading", "Photos"})
        ScratchFolder::write(folder / name, "x");
    fs::create_directory(folder / "Albums");
    fs::create_symlink(folder / "missing", folder / "link.txt");

    const std::pair<const char*, const char*> cases[] = {
        {"report.pdf", "report(2).pdf"},
        {"notes", "notes(1)"},
        {"free.txt", "free(1).txt"},
        {"Photos", "Photos(1)"},
        {"Albums", "Albums(1)"},
        {"new.bin", "new.bin"},
        {"archive.tar.gz", "archive.tar.gz"},
        {"link.txt", "link(1).txt"},
    };
    auto open = FileTransferFileUntil::openFolder(folder.path());
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(FileTransferFileUntil::uniqueFileName(folder.path(), name), expected) << name;
        EXPECT_EQ(FileTransferFileUntil::uniqueFileNameAt(open.get(), name), expected) << name;
    }
}

TEST(FileTransferFileUntil, ListsEveryFileBelowAFolderButNoFolders) {
    ScratchFolder folder;
    ScratchFolder::write(folder / "top/a.txt", "a");
    ScratchFolder::write(folder / "top/.hidden", "h");
    ScratchFolder::write(folder / "top/sub/deep/b.txt", "b");
    fs::create_directories(folder / "top/empty/inner");
    fs::create_directory_symlink(folder / "top", folder / "top/sub/loop");

    const auto files = FileTransferFileUntil::getFiles(folder / "top");
    std::vector<std::string> names;
    for (const auto& file : files)
        names.push_back(FileTransferFileUntil::relativePath(file, (folder / "top").string()));
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a.txt", "sub/deep/b.txt"}));

    EXPECT_TRUE(FileTransferFileUntil::getAllFiles(folder / "top/empty").empty());
    EXPECT_TRUE(FileTransferFileUntil::getAllFiles(folder / "missing").empty());
    EXPECT_EQ(FileTransferFileUntil::getFiles(folder / "top/a.txt"), std::vector<fs::path>{folder / "top/a.txt"});
}

TEST(FileTransferFileUntil, DetailsAndRemovalReportFailureAsAbsence) {
    ScratchFolder folder;
    ScratchFolder::write(folder / "f.bin", std::string(1536, 'x'));
    const auto detail = FileTransferFileUntil::getFileDetailInfo(folder / "f.bin");
    EXPECT_EQ(detail.size, 1536u);
    EXPECT_TRUE(detail.modificationTime.has_value());

    const auto missing = FileTransferFileUntil::getFileDetailInfo(folder / "none");
    EXPECT_FALSE(missing.size.has_value());
    EXPECT_FALSE(missing.modificationTime.has_value());

    ScratchFolder::write(folder / "d/inner/g", "g");
    EXPECT_TRUE(FileTransferFileUntil::removeFile(FileTransferFileUntil::fileURL(folder / "d")));
    EXPECT_FALSE(fs::exists(folder / "d"));
    EXPECT_FALSE(FileTransferFileUntil::removeFilePath(folder / "d"));
    EXPECT_FALSE(FileTransferFileUntil::removeFile("https://example.invalid/f.bin"));
}

TEST(FileTransferFileUntil, FileURLsRoundTripOddNames) {
    const fs::path path = "/tmp/a b/%41/日本.txt";
    const auto url = FileTransferFileUntil::fileURL(path);
    EXPECT_EQ(url.rfind("file:///tmp/a%20b/%2541/", 0), 0u) << url;
    EXPECT_EQ(FileTransferFileUntil::filePath(url), path);
    EXPECT_EQ(FileTransferFileUntil::filePath("file://localhost/x"), fs::path("/x"));
    EXPECT_EQ(FileTransferFileUntil::filePath("http://host/x"), std::nullopt);
    EXPECT_EQ(FileTransferFileUntil::filePath("file:///a%00b"), std::nullopt);
}

TEST(FileTransferFileUntil, FreeSpaceIsThatOfTheTargetsFileSystem) {
    ScratchFolder folder;
    const auto free = FileTransferFileUntil::freeSpace(folder / "not/yet/made");
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
}

} // namespace
