// The two panes of a file-transfer window: the peer's folders with their operations and downloads, and this
// computer's folders with theirs.

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferRows.h"
#include "Proto/CompressedList.h"
#include "tests/Module/FileTransfer/Window/FileTransferWindowFixture.h"
#include "tests/support/StoppedMount.h"

#include <condition_variable>
#include <fstream>
#include <gmock/gmock.h>
#include <iostream>
#include <limits>
#include <mutex>

namespace fs = std::filesystem;
using Which = VexoPb_FileTransferFtpRequest;
using testing::ElementsAre;

// Drives the view model behind the remote and local panes and checks the rows, requests, toasts
// and window calls that result. The first tests call plain conversions for rows, dates and parent
// paths; the others put paths, rows or selections in place and then trigger an action. Remote
// actions send requests, which a test inspects and answers by hand in the order it needs. Local
// actions finish on background work, so those tests wait for a condition before they read the
// result. Toasts and calls pile up on the window within a test, so some checks compare against a
// count taken earlier.
TEST(FileTransferRows, RemoteEntriesBecomeRowsByTheirType) {
    struct Case {
        int type;
        uint64_t size;
        const char* iconType;
        const char* sizeText;
        const char* typeText;
        const char* icon;
        bool folder;
    };
    // Sizes use steps of 1024 with KB as the smallest unit: 1572864 / 1048576 gives 1.50 MB and
    // 512 gives 0.50 KB. Folders and drives show "--" whatever size they report, while a folder
    // link counts as a file and shows its size. The type text loses a leading dot, and the
    // unlisted type 7 falls back to the general icon.
    const Case cases[] = {
        {vexo_pb::FT_File, 1572864, "pdf", "1.50 MB", "pdf", "icon_file_pdf", false},
        {vexo_pb::FT_File, 0, ".txt", "0.00 KB", "txt", "icon_file_text", false},
        {vexo_pb::FT_Dir, 4096, "folder", "--", "folder", "icon_file_folder", true},
        {vexo_pb::FT_DirDrive, 999, ".disk", "--", "disk", "icon_file_disk", true},
        {vexo_pb::FT_DirLink, 512, "", "0.50 KB", "", "icon_file_shortcut", false},
        {7, 2048, "odd", "2.00 KB", "odd", "icon_file_other", false},
    };
    for (const auto& c : cases) {
        const auto row = FileTransferRows::remote(fileEntry(c.type, "n", c.size, "C:\\n", c.iconType));
        EXPECT_EQ(row.sizeDes, c.sizeText) << c.type;
        EXPECT_EQ(row.type, c.typeText) << c.type;
        EXPECT_EQ(row.icon->name, c.icon) << c.type;
        EXPECT_EQ(row.isDirectory, c.folder) << c.type;
        EXPECT_EQ(row.remoteType, c.type);
        EXPECT_EQ(row.time, "--");
        EXPECT_FALSE(row.modificationDate);
    }
}

TEST(FileTransferRows, ATimeOutsideTheClocksRangeHasNoDate) {
    // The first value is 2 to the 64th, just past the largest 64-bit integer. Converting such a
    // double, an infinity or a NaN to an integer is undefined in C++, so the range has to be
    // checked before the conversion.
    for (double seconds : {1.8446744073709552e19, -1e300, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(FileTransferRows::dateText(seconds), "--") << seconds;
    // Zero is a real time and must not be taken for a missing one.
    EXPECT_NE(FileTransferRows::dateText(0), "--");
}

TEST(FileTransferRows, RemoteParentsClimbToTheDriveListAndNoFurther) {
    // A drive keeps its backslash as a parent, so "C:\a" gives "C:\", and the drive itself leads
    // to the drive list ":/", which has no parent. A trailing backslash does not count as a level:
    // "C:\a\b\" still gives "C:\a".
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"C:\\a\\b", "C:\\a"},   {"C:\\a", "C:\\"},    {"C:\\", ":/"},
        {"C:\\a\\b\\", "C:\\a"}, {":/", std::nullopt}, {":/Default\\x", ":/Default"},
        {":/Default", ":/"},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(FileTransferViewModel::remoteParentPath(path), parent) << path;
}

TEST_F(FileTransferWindowTest, CompressedListingsThatCannotBeReadShowAnEmptyFolderWithoutAnError) {
    peerLevels(2, 2);
    VexoPb_DirectoryData good;
    *good.add_entries() = fileEntry(vexo_pb::FT_File, "a.txt", 10, "C:\\a.txt", "txt");
    const std::string readable = CompressedList::compress(good);
    // The data fails at different stages: cut to six bytes, its first two bytes replaced, or
    // compressed properly around bytes that are no listing. The intact data comes last and shows
    // that the same route does deliver a row.
    const std::pair<const char*, std::string> cases[] = {
        {"short", readable.substr(0, 6)},
        {"bad header", "\x79\x9c" + readable.substr(2)},
        {"not a listing", CompressedList::compress(std::string("\xff\xff\xff", 3))},
        {"readable", readable},
    };
    for (const auto& [name, data] : cases) {
        // An old row is put in first, so an empty list afterwards proves that the answer cleared
        // it.
        viewModel->remoteFileDataSource = {FileTransferRows::remote(fileEntry(4, "old", 1, "C:\\old"))};
        bool succeeded = false, failed = false;
        viewModel->refreshRemoteTable([&] { succeeded = true; }, [&] { failed = true; });
        answer(Which::kReadDir, [&](VexoPb_FileTransferFtpResponse& r) {
            r.mutable_file_directory()->set_file_error(vexo_pb::FT_SUCCEEDED);
            r.mutable_file_directory()->set_dir_data(data);
        });
        // The peer reported success, so unreadable data still takes the success callback and not
        // the failure one.
        EXPECT_TRUE(succeeded) << name;
        EXPECT_FALSE(failed) << name;
        EXPECT_EQ(viewModel->remoteFileDataSource.size(), std::string(name) == "readable" ? 1u : 0u) << name;
    }
    EXPECT_TRUE(window->toasts().empty());
}

TEST_F(FileTransferWindowTest, AtTheDriveListNothingIsCreatedRenamedOrDeleted) {
    viewModel->setCurrentRemotePath(":/");
    viewModel->remoteFileDataSource = {FileTransferRows::remote(fileEntry(3, "C:", 0, "C:\\"))};
    // Requests sent earlier stay in the list, so the check compares counts instead of expecting
    // none.
    const size_t before = requests().size();
    viewModel->createRemoteFolder();
    viewModel->renameRemoteItem(0, "D:");
    viewModel->deleteRemoteItem({0});
    settle();
    EXPECT_EQ(requests().size(), before);
    // One toast for each of the three refused actions. The delete is refused before its
    // confirmation sheet, so no confirmation is recorded either.
    EXPECT_EQ(window->toasts(), std::vector<std::string>(3, LocalizedTable::text("FileTrans.Forbidden.Operation")));
    EXPECT_EQ(window->confirmations.size(), 0u);
}

TEST_F(FileTransferWindowTest, ARenameReplacesOnlyTheLastPartOfThePathAndRefusesNamesThatWouldMoveTheItem) {
    viewModel->setCurrentRemotePath("C:\\a");
    viewModel->remoteFileDataSource = {FileTransferRows::remote(fileEntry(4, "r.txt", 1, "C:\\a\\r.txt", "txt"))};
    // The request carries a full path built from the folder and the typed name, so a separator or
    // ".." would put the item in another folder. Both kinds of slash are refused, whatever the
    // peer's own separator is.
    for (const char* bad : {"", ".", "..", "x\\y", "x/y"})
        viewModel->renameRemoteItem(0, bad);
    settle();
    EXPECT_TRUE(requestsOf(Which::kRename).empty());
    EXPECT_EQ(window->toasts(), std::vector<std::string>(5, LocalizedTable::text("FileTrans.renameFail")));

    viewModel->renameRemoteItem(0, "x.txt");
    settle();
    const auto renames = requestsOf(Which::kRename);
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames[0].rename().path(), "C:\\a\\r.txt");
    // Only the last part changes: "r.txt" becomes "x.txt" and the folder "C:\a" stays in front.
    EXPECT_EQ(renames[0].rename().new_name(), "C:\\a\\x.txt");
    answer(Which::kRename, [](VexoPb_FileTransferFtpResponse& r) {
        r.mutable_operation_result()->set_file_error(vexo_pb::FT_SUCCEEDED);
    });
    EXPECT_EQ(requestsOf(Which::kReadDir).size(), 1u) << "a rename that worked lists the folder again";
}

TEST_F(FileTransferWindowTest, FoldersAreRemovedAsFoldersAndLinksAsFilesAndTheAskedRowsAreTheDeletedOnes) {
    viewModel->setCurrentRemotePath("C:\\a");
    viewModel->remoteFileDataSource = {FileTransferRows::remote(fileEntry(vexo_pb::FT_Dir, "d", 0, "C:\\a\\d")),
                                       FileTransferRows::remote(fileEntry(vexo_pb::FT_DirLink, "l", 0, "C:\\a\\l"))};
    // This only opens the confirmation sheet; the requests go out when its handler is run below.
    viewModel->deleteRemoteItem({0, 1});
    ASSERT_EQ(window->confirmations.size(), 1u);
    // The listing changes under the sheet.
    viewModel->remoteFileDataSource = {FileTransferRows::remote(fileEntry(vexo_pb::FT_File, "other", 0, "C:\\a\\o"))};
    // The rows were replaced after the question was asked. The handler must work from the rows it
    // asked about, because indexes 0 and 1 looked up now would hit "other" or nothing at all.
    window->confirmations[0]();
    settle();
    const auto dirs = requestsOf(Which::kRemoveDir);
    const auto files = requestsOf(Which::kRemoveFile);
    ASSERT_EQ(dirs.size(), 1u);
    ASSERT_EQ(files.size(), 1u);
    // The folder goes out as a non-recursive folder removal. The link goes out as a file removal,
    // which concerns the link and not the folder it points to.
    EXPECT_EQ(dirs[0].remove_dir().path(), "C:\\a\\d");
    EXPECT_FALSE(dirs[0].remove_dir().recursive());
    EXPECT_EQ(files[0].remove_file().path(), "C:\\a\\l");
    answer(Which::kRemoveFile, [](VexoPb_FileTransferFtpResponse& r) {
        r.mutable_operation_result()->set_file_error(vexo_pb::FT_IO_ERROR);
    });
    EXPECT_EQ(window->count("deleteFail"), 1u);
}

TEST_F(FileTransferWindowTest, ARowAlreadyDownloadingIntoThisFolderIsNotQueuedAgain) {
    const fs::path local = scratch.path() / "Downloads";
    fs::create_directories(local);
    listLocal(local.string());
    viewModel->setCurrentRemotePath("C:\\a");
    viewModel->remoteFileDataSource = {FileTransferRows::remote(fileEntry(4, "1.txt", 1, "C:\\a\\1.txt")),
                                       FileTransferRows::remote(fileEntry(4, "2 two.txt", 1, "C:\\a\\2 two.txt")),
                                       FileTransferRows::remote(fileEntry(4, "3.txt", 1, "C:\\a\\3.txt"))};
    // This row is already a task for the same local folder. Its address is the percent-encoded
    // remote path, with the backslash as %5C.
    viewModel->addRemoteStatusItem(100, viewModel->remoteFileDataSource[0], local.string(), "C:%5Ca%5C1.txt");
    // The selection is out of order, holds the row already queued (0) and an index past the three
    // rows (9). Just rows 1 and 2 may become new tasks, which with the existing one makes three.
    window->selection[FileTransferListType::remote] = {2, 1, 0, 9};
    viewModel->tapRemoteSentButton();
    ASSERT_EQ(viewModel->statusFileDataSource.size(), 3u);
    // New tasks stand ahead of the older one, and the later listing row comes first.
    EXPECT_EQ(viewModel->statusFileDataSource[0].name, "3.txt");
    EXPECT_EQ(viewModel->statusFileDataSource[1].name, "2 two.txt");
    EXPECT_EQ(viewModel->statusFileDataSource[1].transferUrl, "C:%5Ca%5C2%20two.txt");
    EXPECT_EQ(viewModel->statusFileDataSource[1].acceptPath, local.string());
    EXPECT_TRUE(window->selection[FileTransferListType::remote].empty());

    // The root folder is refused as a download target, and the selection survives so that the user
    // can choose another folder and send again.
    viewModel->setCurrentLocalPath("/");
    window->selection[FileTransferListType::remote] = {0};
    viewModel->tapRemoteSentButton();
    EXPECT_EQ(window->toasts().back(), LocalizedTable::text("FileTrans.Forbidden.path"));
    EXPECT_EQ(window->selection[FileTransferListType::remote].size(), 1u) << "nothing is cleared";
}

TEST_F(FileTransferWindowTest, AnAnswerOvertakenByALaterNavigationIsDropped) {
    // Two navigations go out before either is answered, so both listing requests are open at once.
    viewModel->goRemoteNextDirector("C:\\a");
    viewModel->goRemoteNextDirector("C:\\b");
    settle();
    const auto listings = requests();
    ASSERT_EQ(requestsOf(Which::kReadDir).size(), 2u);
    // The later listing answers first; the earlier one's answer arrives after it.
    answerListing({fileEntry(4, "b.txt", 1, "C:\\b\\b.txt")});
    // The late reply is built by hand because it must carry the request id of the overtaken
    // listing, found by its path "C:\a".
    VexoPb_Message reply;
    for (const auto& message : listings)
        if (message.rpc_request().file_transfer_ftp_request().read_dir().path() == "C:\\a")
            reply.mutable_rpc_response()->mutable_response_header()->set_request_id(
                message.rpc_request().request_header().request_id());
    reply.mutable_rpc_response()
        ->mutable_file_transfer_ftp_response()
        ->mutable_file_directory()
        ->add_entries()
        ->set_name("a.txt");
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, reply);
    settle();
    // The late answer must not replace the rows of "C:\b", nor move the current path or the upload
    // target back.
    ASSERT_EQ(viewModel->remoteFileDataSource.size(), 1u);
    EXPECT_EQ(viewModel->remoteFileDataSource[0].name, "b.txt");
    EXPECT_EQ(viewModel->currentRemotePath(), "C:\\b");
    EXPECT_EQ(viewModel->localManager().uploadTargetPath, "C:\\b");
    // "C:\a" is in the history although its listing was never shown: the history follows the
    // navigations, not the answers.
    EXPECT_THAT(viewModel->historyRemoteStack, ElementsAre("C:\\a"));
}

TEST_F(FileTransferWindowTest, LocalListingsSkipHiddenItemsAndShowSizesInBinaryUnits) {
    const fs::path folder = scratch.path() / "list";
    fs::create_directories(folder / "sub");
    // 1536 bytes are 1.5 times 1024 and show as 1.50 KB; 1048576 bytes are exactly 1.00 MB.
    std::ofstream(folder / "visible.bin") << std::string(1536, 'x');
    std::ofstream(folder / ".hidden") << "x";
    std::ofstream(folder / "mega.bin") << std::string(1048576, 'x');
    places->descriptions["bin"] = "Binary file";
    listLocal(folder.string());
    // Looking rows up by name keeps the test independent of the listing order. The size is
    // asserted first because the map's index operator would quietly add an empty row for a missing
    // name.
    std::map<std::string, FileTransferModel> rows;
    for (const auto& row : viewModel->localFileDataSource)
        rows[row.name] = row;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows["visible.bin"].sizeDes, "1.50 KB");
    EXPECT_EQ(rows["visible.bin"].type, "Binary file");
    EXPECT_EQ(rows["mega.bin"].sizeDes, "1.00 MB");
    EXPECT_EQ(rows["sub"].sizeDes, "--");
    EXPECT_FALSE(rows["sub"].size);
    EXPECT_TRUE(rows["sub"].isDirectory);
}

TEST_F(FileTransferWindowTest, GoingUpSelectsTheFolderLeftAndAnUnreadableFolderKeepsTheOldOne) {
    const fs::path c = scratch.path() / "a" / "b" / "c";
    fs::create_directories(c);
    listLocal(c.string());
    viewModel->goLocalParentDirButton();
    ASSERT_TRUE(localDone([&] { return !viewModel->isLocalLoading(); }));
    EXPECT_EQ(viewModel->currentLocalPath(), (scratch.path() / "a" / "b").string());
    EXPECT_THAT(viewModel->historyLocalStack, ElementsAre(c.string()));
    // The folder just left, "c", is the only item in "b", so it is row 0 that gets selected.
    EXPECT_EQ(window->calls.back(), "select local 0");

    // Root reads every folder whatever its mode: a file stands in for the folder that cannot be listed.
    const fs::path locked = scratch.path() / "locked";
    std::ofstream(locked) << "not a folder";
    const auto rowsBefore = viewModel->localFileDataSource.size();
    listLocal(locked.string());
    // A listing that fails changes neither the path nor the rows; the toast is the only sign of
    // it.
    EXPECT_EQ(viewModel->currentLocalPath(), (scratch.path() / "a" / "b").string());
    EXPECT_EQ(viewModel->localFileDataSource.size(), rowsBefore);
    EXPECT_EQ(window->toasts().back(), LocalizedTable::text("FileTrans.openFileFail"));
}

TEST_F(FileTransferWindowTest, AMissingFolderKeepsTheOldPathAndARefreshEmptiesTheList) {
    const fs::path here = scratch.path() / "here";
    fs::create_directories(here);
    std::ofstream(here / "f") << "x";
    listLocal(here.string());
    // Going to a folder that does not exist leaves the old path and its single row in place and
    // shows one toast.
    listLocal((scratch.path() / "gone").string());
    EXPECT_EQ(viewModel->currentLocalPath(), here.string());
    EXPECT_EQ(viewModel->localFileDataSource.size(), 1u);
    EXPECT_EQ(window->toasts(), std::vector<std::string>{LocalizedTable::text("FileTrans.openFileFail")});
    // Here the folder being shown disappears itself. Its rows no longer stand for anything, so a
    // refresh empties the list instead of keeping them.
    fs::remove_all(here);
    viewModel->refreshLocalTable();
    ASSERT_TRUE(localDone([&] { return !viewModel->isLocalLoading(); }));
    EXPECT_TRUE(viewModel->localFileDataSource.empty());
}

// On a local disk and on a FUSE mount that refuses the kernel's no-replace rename (bindfs, as sshfs and SMB do).
TEST_F(FileTransferWindowTest, ALocalRenameNeverReplacesAnItemAndRefusesNamesThatWouldMoveIt) {
    StoppedMount mount(scratch.path() / "disk", scratch.path() / "mounted");
    struct Case {
        const char* name;
        fs::path folder;
    };
    std::vector<Case> cases{{"a local disk", scratch.path() / "ren"}};
    // The mount is optional: where it cannot be set up, the cases shrink to the local disk and the
    // test still runs.
    if (mount.ok())
        cases.push_back({"a bindfs mount", mount.path()});
    else
        std::cerr << "no bindfs mount here: the rename is tried on a local disk only\n";
    for (const auto& c : cases) {
        const fs::path& folder = c.folder;
        fs::create_directories(folder / "D");
        fs::create_directories(folder / "E");
        // Every file has its own content, so the checks below can tell an untouched file from one
        // that was replaced under the same name.
        std::ofstream(folder / "D/inside") << "d";
        std::ofstream(folder / "a.txt") << "a";
        std::ofstream(folder / "b.txt") << "b";
        listLocal(folder.string());
        // The index is looked up again for each rename because a new listing may move the rows; -1
        // means the name is not listed.
        const auto indexOf = [&](const std::string& name) {
            for (size_t i = 0; i < viewModel->localFileDataSource.size(); ++i)
                if (viewModel->localFileDataSource[i].name == name)
                    return std::ptrdiff_t(i);
            return std::ptrdiff_t(-1);
        };
        // Toasts from the first folder are still there when the second is tried, so the counts are
        // taken from here.
        const size_t before = window->toasts().size();
        // Five names are refused for "a.txt": an existing file, an existing folder, an empty name,
        // the parent folder and a name with a separator.
        for (const char* bad : {"b.txt", "", "..", "x/y", "D"})
            viewModel->renameLocalItem(indexOf("a.txt"), bad);
        // "E" is an empty folder, which a plain POSIX rename of a folder would replace without an
        // error. This case fails if the code relies on that error alone.
        viewModel->renameLocalItem(indexOf("D"), "E");
        viewModel->renameLocalItem(indexOf("D"), "b.txt");
        // The refusals may come from background work, so wait for all seven, five for the file and
        // two for the folder, before reading the disk.
        ASSERT_TRUE(localDone([&] { return window->toasts().size() == before + 7; })) << c.name;
        const auto toasts = window->toasts();
        EXPECT_EQ(std::vector<std::string>(toasts.begin() + std::ptrdiff_t(before), toasts.end()),
                  std::vector<std::string>(7, LocalizedTable::text("FileTrans.renameFail")))
            << c.name;
        const auto read = [](const fs::path& path) {
            std::ifstream in(path);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(read(folder / "b.txt"), "b") << c.name;
        EXPECT_EQ(read(folder / "a.txt"), "a") << c.name;
        EXPECT_EQ(read(folder / "D/inside"), "d") << c.name;
        // "E" must still be there and empty, which also shows that "D" was not moved into it.
        EXPECT_TRUE(fs::is_empty(folder / "E")) << c.name;

        // A free name must still work, for a file and for a folder with its content, and must add
        // no toast to the seven.
        viewModel->renameLocalItem(indexOf("a.txt"), "c.txt");
        EXPECT_TRUE(localDone([&] { return indexOf("c.txt") != -1; })) << c.name;
        EXPECT_EQ(read(folder / "c.txt"), "a") << c.name;
        EXPECT_FALSE(fs::exists(folder / "a.txt")) << c.name;
        viewModel->renameLocalItem(indexOf("D"), "F");
        EXPECT_TRUE(localDone([&] { return indexOf("F") != -1; })) << c.name;
        EXPECT_EQ(read(folder / "F/inside"), "d") << c.name;
        EXPECT_FALSE(fs::exists(folder / "D")) << c.name;
        EXPECT_EQ(window->toasts().size(), before + 7) << c.name;
    }
}

TEST_F(FileTransferWindowTest, NewLocalFoldersTakeTheFirstFreeNumberedName) {
    const fs::path folder = scratch.path() / "new";
    const std::string base = LocalizedTable::formatted("FileTrans.folderName");
    // The plain name and the one ending in 1 are taken, so the first free one ends in 2.
    fs::create_directories(folder / base);
    fs::create_directories(folder / (base + "1"));
    listLocal(folder.string());
    std::vector<std::optional<std::string>> made;
    const auto created = [&](std::optional<std::string> name) { made.push_back(std::move(name)); };
    viewModel->createLocalFolder(created);
    ASSERT_TRUE(localDone([&] { return made.size() == 1; }));
    EXPECT_EQ(made[0], base + "2");
    EXPECT_TRUE(fs::is_directory(folder / (base + "2")));
    // At the root the refusal toast is there before the loop settles, and the callback is not
    // called, so the list of made names stays at one.
    listLocal("/");
    viewModel->createLocalFolder(created);
    EXPECT_EQ(window->toasts().back(), LocalizedTable::text("FileTrans.Forbidden.Operation"));
    settle();
    EXPECT_EQ(made.size(), 1u) << "refused at once, nothing made";
}

TEST_F(FileTransferWindowTest, UploadsSkipDuplicatesAndMissingItemsAndGoToTheFolderOnShow) {
    const fs::path folder = scratch.path() / "up";
    fs::create_directories(folder);
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        std::ofstream(folder / name) << name;
    listLocal(folder.string());
    viewModel->setCurrentRemotePath("C:\\in");
    // Sorting by name fixes the indexes: 0, 1 and 2 are "1.txt", "2.txt" and "3.txt".
    std::sort(viewModel->localFileDataSource.begin(), viewModel->localFileDataSource.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    // Removed after the listing, so its row is still there to be selected although the file is
    // gone.
    fs::remove(folder / "2.txt");
    window->selection[FileTransferListType::local] = {0, 1, 2};
    viewModel->tapLocalSentButton();
    // "1.txt" is already queued for the same remote folder, so sending it again adds no row and
    // shows no toast.
    window->selection[FileTransferListType::local] = {0};
    viewModel->tapLocalSentButton();
    settle();
    ASSERT_EQ(viewModel->statusFileDataSource.size(), 2u);
    EXPECT_EQ(viewModel->statusFileDataSource[0].name, "3.txt");
    EXPECT_EQ(viewModel->statusFileDataSource[0].acceptPath, "C:\\in");
    EXPECT_EQ(viewModel->statusFileDataSource[0].fileType, "txt");
    // A UUID in text form has 32 hex digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(viewModel->statusFileDataSource[0].uuidSting.size(), 36u);
    EXPECT_EQ(window->toasts(), std::vector<std::string>{LocalizedTable::text("FileTrans.openFileFail")});

    // The drive list is no folder that could take a file, so the upload is refused and the two
    // queued rows stay as they are.
    viewModel->setCurrentRemotePath(":/");
    window->selection[FileTransferListType::local] = {2};
    viewModel->tapLocalSentButton();
    EXPECT_EQ(window->toasts().back(), LocalizedTable::text("FileTrans.Forbidden.path"));
    EXPECT_EQ(viewModel->statusFileDataSource.size(), 2u);
}

TEST_F(FileTransferWindowTest, ARetryWhoseSourceIsGoneMarksTheRowFailedWithTheSendText) {
    auto row = taskRow(50, FileTransferListType::local, FileTransferStatusModel::failed(std::nullopt), "gone.txt");
    // The file is never created, so the retry finds no source at this address.
    row.transferUrl = FileTransferFileUntil::fileURL(scratch.path() / "gone.txt");
    viewModel->statusFileDataSource = {row};
    // The argument is the task's index, 50, and not its position in the list, which is 0.
    viewModel->retryItem(50);
    settle();
    // The start toast still appears; the failure is reported on the row and not by a second toast.
    EXPECT_EQ(viewModel->statusFileDataSource[0].status.reason, LocalizedTable::text("FileTrans.transFail.send"));
    EXPECT_EQ(window->toasts(), std::vector<std::string>{LocalizedTable::text("FileTrans.start")});
}

TEST_F(FileTransferWindowTest, TheLocalPathKeepsOneTrailingPlaceForAFolderThatIsNoShortcut) {
    places->folders[LocalPlaces::Folder::documents] = scratch.path() / "docs";
    fs::create_directories(scratch.path() / "docs");
    viewModel->loadLocalNaviCommonPaths();
    settle();
    // The number of places before a path is set is the base for the counts below.
    const size_t fixed = viewModel->localNaviDataSource.size();
    viewModel->setCurrentLocalPath("/tmp/x");
    // A path that is no listed place adds two entries, the path itself being the last.
    ASSERT_EQ(viewModel->localNaviDataSource.size(), fixed + 2);
    EXPECT_EQ(viewModel->localNaviDataSource.back().path, "/tmp/x");
    viewModel->setCurrentLocalPath("/tmp/x");
    // Setting the same path again is expected to bring the list back to its fixed entries.
    EXPECT_EQ(viewModel->localNaviDataSource.size(), fixed);
    viewModel->setCurrentLocalPath("/tmp/x");
    // The documents folder is already among the places, so going there leaves no trailing entry
    // behind.
    viewModel->setCurrentLocalPath((scratch.path() / "docs").string());
    EXPECT_EQ(viewModel->localNaviDataSource.size(), fixed);
    // With no current local path, downloads fall back to the documents folder.
    viewModel->setCurrentLocalPath(std::nullopt);
    EXPECT_EQ(viewModel->remoteManager().localDocumentsPath(), (scratch.path() / "docs").string());
}

// Places whose standard folders answer only once let go, as a Documents on a mount that stalls.
class HeldPlaces final : public LocalPlaces {
public:
    std::string userShortName() const override { return "tester"; }
    std::optional<fs::path> standardFolder(Folder folder) const override {
        std::unique_lock lock(mutex_);
        // Counting one folder alone makes one round of look-ups count once, however many folders
        // it asks for. The count rises before the wait, so a look-up that hangs can already be
        // seen.
        if (folder == Folder::desktop)
            ++lookups_;
        // Waiting releases the mutex, which lets the test read the count and open the gate
        // meanwhile. Once open, the gate stays open and later look-ups pass straight through.
        wake_.wait(lock, [this] { return open_; });
        return folder == Folder::documents ? std::optional<fs::path>(documents) : std::nullopt;
    }
    std::vector<fs::path> mountedVolumes() const override { return {}; }
    std::optional<std::string> typeDescription(const fs::path&, bool) const override { return std::nullopt; }
    void letGo() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        // Several look-ups could be waiting, so all of them are woken, and after the lock is
        // released so that they can take it at once.
        wake_.notify_all();
    }
    int lookups() const {
        std::lock_guard lock(mutex_);
        return lookups_;
    }
    fs::path documents;

private:
    // The look-up is const in the interface yet has to lock, wait and count, hence the mutable
    // members.
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;
    mutable int lookups_ = 0;
    bool open_ = false;
};

// The path field's menu opened again and again while the places hang: one look-up waits, not one per opening, and
// once it answers one more follows; every opening hears the places.
TEST_F(FileTransferWindowTest, OpeningThePlacesAgainWhileTheyHangAddsNoLookUp) {
    auto held = std::make_shared<HeldPlaces>();
    // Set before the view model gets the object, because a look-up reads this path from another
    // thread.
    held->documents = scratch.path() / "docs";
    viewModel->places = held;
    int heard = 0;
    for (int opening = 0; opening < 5; ++opening)
        viewModel->loadLocalNaviCommonPaths([&heard](bool) { ++heard; });
    // Wait until the first look-up is really hanging; without this, the count could be read before
    // it had started.
    EXPECT_TRUE(localDone([&] { return held->lookups() >= 1; }));
    EXPECT_EQ(held->lookups(), 1);
    held->letGo();
    // All five openings are answered with two look-ups: the one that hung and a single further one
    // for those that came while it did.
    EXPECT_TRUE(localDone([&] { return heard >= 5 && held->lookups() == 2; }));
    // Let the loop run on, so that a third look-up would show in the count.
    settle();
    EXPECT_EQ(held->lookups(), 2);
    const auto& places = viewModel->localNaviDataSource;
    EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                            [&](const auto& place) { return place.path == held->documents.string(); }));
}
