/*
 * Checks the parts of file-transfer rows that need no window: the icon picked for a text, the
 * piece of a name preselected for renaming, and the step from a raw button number to an action.
 * Icons and remote names run through tables of cases, and a failure prints the text that caused
 * it. Local rows are checked against real entries in a scratch folder, because a local path has to
 * be looked up on disk to tell a folder from a file.
 */
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferAction.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferIcon.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"
#include "Proto/VexoPb.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

using Source = FileTransferIcon::Source;

// Each text goes through both lookups. Letter case is ignored, and a text without a dot is its own
// key, so "Music" finds the music entry while "music.mp3" is judged by "mp3". "name." leaves an
// empty last part and ends at the same defaults as an empty text.
TEST(FileTransferIcon, BothTablesReduceTheTextToItsLastDottedPart) {
    struct Case {
        const char* text;
        const char* asset;
        // Kept apart from the asset because the two tables know different keys: "setup.exe" has
        // its own system entry but only the general asset, while "log" is the reverse.
        FileTransferIcon system;
    };
    const Case cases[] = {
        {"Report.XLSX", "icon_file_excel", {Source::typeIdentifier, "com.microsoft.excel.xls"}},
        {".xlsx", "icon_file_excel", {Source::typeIdentifier, "com.microsoft.excel.xls"}},
        {"archive.tar.gz", "icon_file_other", {Source::typeIdentifier, "com.apple.archive"}},
        {"Music", "icon_file_music", {Source::hfsCode, "tMus"}},
        {"music.mp3", "icon_file_video", {Source::typeIdentifier, "public.audio"}},
        {"", "icon_file_other", {Source::typeIdentifier, "public.item"}},
        {"name.", "icon_file_other", {Source::typeIdentifier, "public.item"}},
        {"log", "icon_file_text", {Source::typeIdentifier, "public.item"}},
        {"computer", "icon_file_computer", {Source::typeIdentifier, "public.item"}},
        {"movie", "icon_file_video", {Source::hfsCode, "tMov"}},
        {"Desktop", "icon_file_desktop", {Source::hfsCode, "tDsk"}},
        {"setup.exe", "icon_file_other", {Source::fileExtension, "exe"}},
        {"a.lnk", "icon_file_other", {Source::hfsCode, "docu"}},
        {"folder", "icon_file_folder", {Source::typeIdentifier, "public.folder"}},
        {"x y", "icon_file_other", {Source::typeIdentifier, "public.item"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileTransferAssetIcon(c.text), (FileTransferIcon{Source::asset, c.asset})) << c.text;
        EXPECT_EQ(fileTransferSystemIcon(c.text), c.system) << c.text;
    }
}

// Lengths count UTF-16 units, as Qt text positions do: "😀" is one character but gives 2. No range
// means there is no extension to leave out.
TEST(FileTransferModel, RenameSelectsTheNameWithoutItsExtension) {
    struct Case {
        FileTransferListType side;
        std::optional<int32_t> remoteType;
        const char* name;
        std::optional<FileTransferModel::TextRange> range;
    };
    // "archive.tar.gz" loses only ".gz" and keeps 11 units, but "a.txt.txt" keeps just 1, since
    // the repeated ending goes too. ".bashrc" gets no range because nothing would remain before
    // its dot.
    const Case cases[] = {
        {FileTransferListType::remote, vexo_pb::FT_File, "report.pdf", FileTransferModel::TextRange{0, 6}},
        {FileTransferListType::remote, vexo_pb::FT_File, "archive.tar.gz", FileTransferModel::TextRange{0, 11}},
        {FileTransferListType::remote, vexo_pb::FT_File, "a.txt.txt", FileTransferModel::TextRange{0, 1}},
        {FileTransferListType::remote, vexo_pb::FT_DirLink, "link.dir", FileTransferModel::TextRange{0, 4}},
        {FileTransferListType::remote, std::nullopt, "日本.txt", FileTransferModel::TextRange{0, 2}},
        {FileTransferListType::remote, vexo_pb::FT_File, "😀.txt", FileTransferModel::TextRange{0, 2}},
        {FileTransferListType::remote, vexo_pb::FT_Dir, "photos.2024", std::nullopt},
        {FileTransferListType::remote, vexo_pb::FT_DirDrive, "C.drive", std::nullopt},
        {FileTransferListType::remote, vexo_pb::FT_File, "notes", std::nullopt},
        {FileTransferListType::remote, vexo_pb::FT_File, "", std::nullopt},
        {FileTransferListType::remote, vexo_pb::FT_File, ".bashrc", std::nullopt},
    };
    for (const auto& c : cases) {
        FileTransferModel row;
        row.transferType = c.side;
        row.remoteType = c.remoteType;
        row.name = c.name;
        EXPECT_EQ(row.renameSelectionRange(), c.range) << c.name;
    }
}

TEST(FileTransferModel, LocalFoldersAndTheRootKeepTheWholeNameSelected) {
    ScratchFolder folder;
    // The dot in the folder's name is the point: judged by the name alone, it would give the range
    // {0, 5}.
    std::filesystem::create_directory(folder / "album.photos");
    ScratchFolder::write(folder / "file.txt", "x");
    FileTransferModel row;
    row.name = "album.photos";
    row.path = (folder / "album.photos").string();
    EXPECT_EQ(row.renameSelectionRange(), std::nullopt);
    // The name still holds a dot here, so the missing range can only come from the path.
    row.path = "/";
    EXPECT_EQ(row.renameSelectionRange(), std::nullopt);
    row.name = "file.txt";
    row.path = (folder / "file.txt").string();
    EXPECT_EQ(row.renameSelectionRange(), (FileTransferModel::TextRange{0, 4}));
}

// Both ends of the range and their nearest neighbours outside are tried, so adding or removing an
// action must change this test.
TEST(FileTransferAction, OnlyTheSixButtonNumbersMakeAnAction) {
    EXPECT_EQ(fromRawValue<FileTransferAction>(0), FileTransferAction::open);
    EXPECT_EQ(fromRawValue<FileTransferAction>(5), FileTransferAction::stop);
    EXPECT_EQ(fromRawValue<FileTransferAction>(6), std::nullopt);
    EXPECT_EQ(fromRawValue<FileTransferAction>(-1), std::nullopt);
}

} // namespace
