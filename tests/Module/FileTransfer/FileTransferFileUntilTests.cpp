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

TEST(FileTransferFileUntil, AFreeNameIsCutToTheFileSystemsLimitKeepingItsNumberAndExtension) {
    ScratchFolder folder;
    // "x", 125 two-byte letters and ".txt" make 255 bytes, the longest name the scratch folder's file system takes.
    std::string hebrew = "x";
    for (int i = 0; i < 125; ++i)
        hebrew += "\u05e9";
    hebrew += ".txt";
    const std::string latin = std::string(251, 'n') + ".txt";
    const std::string bare = std::string(255, 'b');
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {latin, std::string(248, 'n') + "(1).txt"},
        // The cut never splits a letter: 248 bytes would end inside one.
        {hebrew, hebrew.substr(0, 247) + "(1).txt"},
        {bare, std::string(252, 'b') + "(1)"},
    };
    auto open = FileTransferFileUntil::openFolder(folder.path());
    for (const auto& c : cases) {
        ASSERT_EQ(c.name.size(), 255u);
        ScratchFolder::write(folder / c.name, "taken");
        EXPECT_EQ(FileTransferFileUntil::uniqueFileName(folder.path(), c.name), c.expected);
        EXPECT_EQ(FileTransferFileUntil::uniqueFileNameAt(open.get(), c.name), c.expected);
        // The rename the free name is for really happens, and the taken file stays.
        ScratchFolder::write(folder / "arrived.tmp", "new");
        EXPECT_EQ(FileTransferFileUntil::renameToFreeName(open.get(), "arrived.tmp", c.name), c.expected);
        EXPECT_EQ(ScratchFolder::read(folder / c.expected), "new");
        EXPECT_EQ(ScratchFolder::read(folder / c.name), "taken");
        // The next one goes past the first free name, cut as well.
        EXPECT_EQ(FileTransferFileUntil::uniqueFileName(folder.path(), c.name),
                  FileTransferFileUntil::numberedName(c.name, 2, 255));
        EXPECT_LE(FileTransferFileUntil::numberedName(c.name, 2, 255).size(), 255u);
    }
    // A smaller limit (eCryptfs takes 143) cuts to it.
    EXPECT_EQ(FileTransferFileUntil::numberedName(latin, 12, 143), std::string(135, 'n') + "(12).txt");
    EXPECT_EQ(FileTransferFileUntil::numberedName(latin, 0, 143), std::string(139, 'n') + ".txt");
}

TEST(FileTransferFileUntil, AFolderWalkFollowsLinksInsideItOnceAndTellsWhatItLeftOut) {
    ScratchFolder folder;
    const fs::path top = folder / "top";
    ScratchFolder::write(top / "a.txt", "a");
    ScratchFolder::write(top / "sub/b.txt", "b");
    ScratchFolder::write(folder / "outside/secret.txt", "s");
    fs::create_directory_symlink(top / "sub", top / "alias");
    fs::create_symlink(top / "a.txt", top / "sub/again.txt");
    fs::create_directory_symlink(top, top / "sub/loop");
    fs::create_directory_symlink(folder / "outside", top / "etc");
    fs::create_symlink(folder / "outside/secret.txt", top / "secret.txt");
    fs::create_symlink(folder / "nowhere", top / "sub/dangling");

    std::vector<std::string> files, leftOut;
    const auto relative = [&top](const fs::path& path) { return path.lexically_relative(top).generic_string(); };
    EXPECT_TRUE(FileTransferFileUntil::forEachFile(
        top,
        [&](const fs::path& file) {
            files.push_back(relative(file));
            return true;
        },
        [&](const fs::path& link) {
            leftOut.push_back(relative(link));
            return true;
        }));
    EXPECT_EQ(files,
              (std::vector<std::string>{"a.txt", "alias/again.txt", "alias/b.txt", "sub/again.txt", "sub/b.txt"}));
    EXPECT_EQ(leftOut, (std::vector<std::string>{"alias/dangling", "alias/loop", "etc", "secret.txt", "sub/dangling",
                                                 "sub/loop"}));
}
