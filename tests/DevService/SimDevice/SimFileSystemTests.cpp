#include "Platform/StringFalsePositives.h"
#include "Proto/CompressedList.h"
#include "tests/DevService/SimDevice/SimFileSystemHarness.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Request = VexoPb_FileTransferFtpRequest;

VexoPb_FileInfo info(const std::string& relPath, uint64_t size) {
    VexoPb_FileInfo file;
    file.set_rel_path(relPath);
    file.set_size(size);
    file.set_modified_time(1700000000);
    return file;
}

class SimFileSystemTest : public testing::Test {
protected:
    SimFileSystemHarness h;

    vexo_pb::FileTransferError operation(Request request) {
        auto answer = h.request(std::move(request));
        return answer ? answer->operation_result().file_error() : vexo_pb::FT_UNSPECIFIED;
    }

    // One whole upload run of `data` as the file `relPath`; the device's outcome of each step.
    std::vector<vexo_pb::FileTransferError> upload(int32_t task, const std::string& relPath, const std::string& data,
                                                   ConflictChoice choice, const std::string& uid,
                                                   const std::string& folder = "") {
        std::vector<vexo_pb::FileTransferError> steps;
        auto accepted = h.request(FileTransferRequests::receiveRequest(task, ":/Default", {info(relPath, data.size())},
                                                                       choice, folder, uid, h.levels));
        steps.push_back(accepted->receive_response().err());
        auto confirm = h.request(FileTransferRequests::ask(task, 1, 1700000000, data.size()))->file_confirm();
        steps.push_back(confirm.err());
        for (uint64_t at = confirm.resume_point(), id = 0; at < data.size() || id == 0; at += 204800, ++id) {
            auto block = h.request(FileTransferRequests::block(task, 1, int32_t(id), data.substr(at, 204800)));
            steps.push_back(block->block_confirm().err());
        }
        steps.push_back(
            h.request(FileTransferRequests::complete(task, 1, vexo_pb::FT_SUCCEEDED))->result().file_error());
        steps.push_back(
            h.request(FileTransferRequests::complete(task, -1, vexo_pb::FT_SUCCEEDED))->result().file_error());
        return steps;
    }
};

TEST_F(SimFileSystemTest, ListsDrivesAndFoldersPlainOrCompressed) {
    ScratchFolder::write(h.fs.defaultFolder() / "report.pdf", "pdf");
    fs::create_directory(h.fs.defaultFolder() / "Photos");

    auto drives = h.request(FileTransferRequests::readDir(1, ":/"))->file_directory();
    ASSERT_EQ(drives.entries_size(), 1);
    EXPECT_EQ(drives.entries(0).entry_type(), vexo_pb::FT_DirDrive);
    EXPECT_EQ(drives.entries(0).full_path(), "C:\\");

    auto listing = h.request(FileTransferRequests::readDir(2, ":/Default"))->file_directory();
    EXPECT_EQ(listing.file_error(), vexo_pb::FT_SUCCEEDED);
    ASSERT_EQ(listing.entries_size(), 2);
    EXPECT_EQ(listing.entries(0).name(), "Photos");
    EXPECT_EQ(listing.entries(0).icon_type(), "folder");
    EXPECT_EQ(listing.entries(1).full_path(), "C:\\Default\\report.pdf");
    EXPECT_EQ(listing.entries(1).icon_type(), "pdf");
    EXPECT_EQ(listing.entries(1).size(), 3u);

    h.levels.fileTransferFtp = 2;
    auto compressed = h.request(FileTransferRequests::readDir(3, "C:\\Default"))->file_directory();
    EXPECT_EQ(compressed.entries_size(), 0);
    ASSERT_GE(compressed.dir_data().size(), 2u);
    EXPECT_EQ(compressed.dir_data().substr(0, 2), "\x78\x5E");
    VexoPb_DirectoryData data;
    ASSERT_TRUE(CompressedList::read(compressed.dir_data(), data));
    EXPECT_EQ(data.entries_size(), 2);

    for (const char* path : {"C:\\Default\\..\\..", "D:\\x", "C:\\missing", "relative"})
        EXPECT_EQ(h.request(FileTransferRequests::readDir(4, path))->file_directory().file_error(),
                  vexo_pb::FT_FILE_NOT_FOUND)
            << path;
}

TEST_F(SimFileSystemTest, FileOperationsChangeTheFoldersAndHonourTheHooks) {
    auto created = h.request(FileTransferRequests::dirCreate(":/Default"))->operation_result();
    EXPECT_EQ(created.path(), "C:\\Default\\New folder");
    EXPECT_EQ(h.request(FileTransferRequests::dirCreate(":/Default"))->operation_result().path(),
              "C:\\Default\\New folder (2)");
    EXPECT_EQ(operation(FileTransferRequests::rename(created.path(), "C:\\Default\\Docs")), vexo_pb::FT_SUCCEEDED);
    EXPECT_TRUE(fs::is_directory(h.fs.defaultFolder() / "Docs"));
    EXPECT_EQ(operation(FileTransferRequests::rename("C:\\Default\\Docs", "C:\\Default\\New folder (2)")),
              vexo_pb::FT_PERMISSION_DENIED);

    ScratchFolder::write(h.fs.defaultFolder() / "Docs/inner/a.txt", "a");
    EXPECT_EQ(h.request(FileTransferRequests::removeDir(5, "C:\\Default\\Docs"))->result().file_error(),
              vexo_pb::FT_SUCCEEDED);
    EXPECT_FALSE(fs::exists(h.fs.defaultFolder() / "Docs"));
    ScratchFolder::write(h.fs.defaultFolder() / "b.txt", "b");
    EXPECT_EQ(operation(FileTransferRequests::removeFile("C:\\Default\\New folder (2)")), vexo_pb::FT_FILE_NOT_FOUND);

    auto exist = h.request(FileTransferRequests::fileExist(":/Default", {"b.txt", "c.txt"}))->file_exist_response();
    ASSERT_EQ(exist.results_size(), 2);
    EXPECT_TRUE(exist.results(0).has_same());
    EXPECT_FALSE(exist.results(1).has_same());

    h.fs.setFailure(Request::kRemoveFile, vexo_pb::FT_PERMISSION_DENIED);
    EXPECT_EQ(operation(FileTransferRequests::removeFile("C:\\Default\\b.txt")), vexo_pb::FT_PERMISSION_DENIED);
    EXPECT_TRUE(fs::exists(h.fs.defaultFolder() / "b.txt"));
    h.fs.setFailure(Request::kRemoveFile, std::nullopt);
    h.fs.setWithholds(Request::kRemoveFile, true);
    EXPECT_FALSE(h.request(FileTransferRequests::removeFile("C:\\Default\\b.txt")));
    EXPECT_FALSE(fs::exists(h.fs.defaultFolder() / "b.txt"));
}

// The program sends the item's full path and the full path it is to have, as the device's own paths.
TEST_F(SimFileSystemTest, RenameTakesTheNewFullPath) {
    ScratchFolder::write(h.fs.defaultFolder() / "report.txt", "r");
    fs::create_directory(h.fs.defaultFolder() / "Photos");
    struct Case {
        const char* what;
        const char* path;
        const char* newName;
        vexo_pb::FileTransferError error;
        const char* afterwards; // under Default, when the rename took place
    };
    const Case cases[] = {
        {"a file, in its folder", "C:\\Default\\report.txt", "C:\\Default\\notes.txt", vexo_pb::FT_SUCCEEDED,
         "notes.txt"},
        {"a folder, through the Default alias", ":/Default\\Photos", "C:\\Default\\Pictures",
         vexo_pb::FT_SUCCEEDED, "Pictures"},
        {"a bare name is not a path", "C:\\Default\\notes.txt", "plain.txt", vexo_pb::FT_PROTOCOL_ERROR, nullptr},
        {"a dot name leaves the folder", "C:\\Default\\notes.txt", "C:\\Default\\..", vexo_pb::FT_PROTOCOL_ERROR,
         nullptr},
        {"another drive", "C:\\Default\\notes.txt", "D:\\notes.txt", vexo_pb::FT_PROTOCOL_ERROR, nullptr},
        {"the drive itself", "C:\\Default\\notes.txt", "C:\\", vexo_pb::FT_PROTOCOL_ERROR, nullptr},
        {"into a missing folder", "C:\\Default\\notes.txt", "C:\\Default\\none\\n.txt",
         vexo_pb::FT_FILE_NOT_FOUND, nullptr},
        {"onto an existing item", "C:\\Default\\notes.txt", "C:\\Default\\Pictures", vexo_pb::FT_PERMISSION_DENIED,
         nullptr},
        {"a missing item", "C:\\Default\\gone.txt", "C:\\Default\\here.txt", vexo_pb::FT_FILE_NOT_FOUND, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(operation(FileTransferRequests::rename(c.path, c.newName)), c.error) << c.what;
        if (c.afterwards) {
            EXPECT_TRUE(fs::exists(h.fs.defaultFolder() / c.afterwards)) << c.what;
        }
    }
    EXPECT_EQ(ScratchFolder::read(h.fs.defaultFolder() / "notes.txt"), "r");
    EXPECT_FALSE(fs::exists(h.fs.defaultFolder() / "report.txt"));
    EXPECT_FALSE(fs::exists(h.fs.defaultFolder() / "Photos"));
}

VELKOR_STRING_FALSE_POSITIVES_BEGIN
TEST_F(SimFileSystemTest, UploadLandsWholeInItsTargetAndLeavesNoTemporaryFile) {
    const auto data = simFilePattern(450000);
    std::string hebrew;
    for (int i = 0; i < 124; ++i)
        hebrew += "\u05e9";
    // Names up to the longest a folder takes: the temporary file must fit as well.
    const std::string names[] = {"big.bin", std::string(251, 'n') + ".bin", hebrew + ".bin"};
    int32_t task = 11;
    for (const auto& name : names) {
        SCOPED_TRACE(name.size());
        const std::string uid = "uid-" + std::to_string(task);
        const auto steps = upload(task++, name, data, ConflictChoice::none, uid);
        EXPECT_TRUE(std::all_of(steps.begin(), steps.end(), [](auto e) { return e == vexo_pb::FT_SUCCEEDED; }));
        EXPECT_EQ(steps.size(), 7u); // receive, ask, three blocks, file and task completes
        EXPECT_TRUE(ScratchFolder::read(h.fs.defaultFolder() / name) == data) << "not landed whole";
        EXPECT_FALSE(fs::exists(h.fs.uploadTempFolder(uid)));
    }
}
VELKOR_STRING_FALSE_POSITIVES_END

TEST_F(SimFileSystemTest, PausedUploadResumesFromTheBytesOnDisk) {
    const auto data = simFilePattern(450000);
    ASSERT_EQ(h.request(FileTransferRequests::receiveRequest(1, ":/Default", {info("r.bin", data.size())},
                                                             ConflictChoice::none, "", "uid-r", h.levels))
                  ->receive_response()
                  .err(),
              vexo_pb::FT_SUCCEEDED);
    EXPECT_EQ(h.request(FileTransferRequests::ask(1, 1, 0, data.size()))->file_confirm().resume_point(), 0u);
    EXPECT_EQ(h.request(FileTransferRequests::block(1, 1, 0, data.substr(0, 204800)))->block_confirm().block_len(),
              204800);
    EXPECT_EQ(h.request(FileTransferRequests::complete(1, -1, vexo_pb::FT_PAUSED))->result().file_error(),
              vexo_pb::FT_PAUSED);
    EXPECT_FALSE(fs::exists(h.fs.defaultFolder() / "r.bin"));

    h.request(FileTransferRequests::receiveRequest(2, ":/Default", {info("r.bin", data.size())}, ConflictChoice::resume,
                                                   "", "uid-r", h.levels));
    EXPECT_EQ(h.request(FileTransferRequests::ask(2, 1, 0, data.size()))->file_confirm().resume_point(), 204800u);
    h.request(FileTransferRequests::block(2, 1, 0, data.substr(204800, 204800)));
    h.request(FileTransferRequests::block(2, 1, 1, data.substr(409600)));
    EXPECT_EQ(h.request(FileTransferRequests::complete(2, 1, vexo_pb::FT_SUCCEEDED))->result().file_error(),
              vexo_pb::FT_SUCCEEDED);
    EXPECT_EQ(ScratchFolder::read(h.fs.defaultFolder() / "r.bin"), data);
}

TEST_F(SimFileSystemTest, ABlockAfterAHeldBackOneIsHeldBackToo) {
    const auto data = simFilePattern(450000);
    h.request(FileTransferRequests::receiveRequest(3, ":/Default", {info("g.bin", data.size())}, ConflictChoice::none,
                                                   "", "uid-g", h.levels));
    ASSERT_EQ(h.request(FileTransferRequests::ask(3, 1, 0, data.size()))->file_confirm().err(), vexo_pb::FT_SUCCEEDED);
    h.fs.setPausePoint(204800);
    EXPECT_TRUE(h.request(FileTransferRequests::block(3, 1, 0, data.substr(0, 204800))));
    EXPECT_FALSE(h.request(FileTransferRequests::block(3, 1, 1, data.substr(204800, 204800))));
    // The pause is lifted while the next block is on its way: it must not take the place of the missing one.
    h.fs.setPausePoint(std::nullopt);
    EXPECT_FALSE(h.request(FileTransferRequests::block(3, 1, 2, data.substr(409600))));
    h.request(FileTransferRequests::complete(3, -1, vexo_pb::FT_PAUSED));
    h.request(FileTransferRequests::receiveRequest(4, ":/Default", {info("g.bin", data.size())}, ConflictChoice::resume,
                                                   "", "uid-g", h.levels));
    EXPECT_EQ(h.request(FileTransferRequests::ask(4, 1, 0, data.size()))->file_confirm().resume_point(), 204800u);
}

TEST_F(SimFileSystemTest, UploadConflictAnswersPlaceTheNewItem) {
    ScratchFolder::write(h.fs.defaultFolder() / "a.txt", "old");
    upload(1, "a.txt", "kept both", ConflictChoice::keepBoth, "u1");
    EXPECT_EQ(ScratchFolder::read(h.fs.defaultFolder() / "a.txt"), "old");
    EXPECT_EQ(ScratchFolder::read(h.fs.defaultFolder() / "a(1).txt"), "kept both");
    upload(2, "a.txt", "replaced", ConflictChoice::override, "u2");
    EXPECT_EQ(ScratchFolder::read(h.fs.defaultFolder() / "a.txt"), "replaced");

    fs::create_directory(h.fs.defaultFolder() / "Photos");
    upload(3, "2020\\b.jpg", "jpg", ConflictChoice::keepBoth, "u3", "Photos");
    EXPECT_EQ(ScratchFolder::read(h.fs.defaultFolder() / "Photos(1)/2020/b.jpg"), "jpg");
    EXPECT_TRUE(fs::is_empty(h.fs.defaultFolder() / "Photos"));
}

TEST_F(SimFileSystemTest, UploadRefusesEscapingPathsShortFilesAndOversizedBlocks) {
    for (const char* relPath : {"..\\x", "%252e%252e/x", "C:\\x", "a/../../b"}) {
        auto answer = h.request(FileTransferRequests::receiveRequest(1, ":/Default", {info(relPath, 1)},
                                                                     ConflictChoice::none, "", "u", h.levels));
        EXPECT_EQ(answer->receive_response().err(), vexo_pb::FT_PROTOCOL_ERROR) << relPath;
    }
    EXPECT_EQ(h.request(FileTransferRequests::receiveRequest(1, "C:\\Default\\..\\..\\etc", {info("x", 1)},
                                                             ConflictChoice::none, "", "u", h.levels))
                  ->receive_response()
                  .err(),
              vexo_pb::FT_FILE_NOT_FOUND);

    h.request(FileTransferRequests::receiveRequest(2, ":/Default", {info("short.bin", 10)}, ConflictChoice::none, "",
                                                   "u2", h.levels));
    h.request(FileTransferRequests::ask(2, 1, 0, 10));
    EXPECT_EQ(h.request(FileTransferRequests::block(2, 1, 0, std::string(16u << 20 | 1, 'x')))->block_confirm().err(),
              vexo_pb::FT_PROTOCOL_ERROR);
    h.request(FileTransferRequests::block(2, 1, 0, "12345"));
    EXPECT_EQ(h.request(FileTransferRequests::complete(2, 1, vexo_pb::FT_SUCCEEDED))->result().file_error(),
              vexo_pb::FT_IO_ERROR);
    EXPECT_FALSE(fs::exists(h.fs.defaultFolder() / "short.bin"));
    EXPECT_EQ(h.request(FileTransferRequests::ask(9, 1, 0, 1))->file_confirm().err(), vexo_pb::FT_PROTOCOL_ERROR);
}

TEST_F(SimFileSystemTest, AFileCompleteWithoutAnAskIsRefused) {
    h.request(FileTransferRequests::receiveRequest(4, ":/Default", {info("a.txt", 3)}, ConflictChoice::none, "",
                                                   "u4", h.levels));
    // Before the first ask and after the file completed, no file is open: index 0 names none.
    EXPECT_EQ(h.request(FileTransferRequests::complete(4, 0, vexo_pb::FT_SUCCEEDED))->result().file_error(),
              vexo_pb::FT_PROTOCOL_ERROR);
    h.request(FileTransferRequests::ask(4, 1, 0, 3));
    h.request(FileTransferRequests::block(4, 1, 0, "abc"));
    EXPECT_EQ(h.request(FileTransferRequests::complete(4, 1, vexo_pb::FT_SUCCEEDED))->result().file_error(),
              vexo_pb::FT_SUCCEEDED);
    EXPECT_EQ(h.request(FileTransferRequests::complete(4, 0, vexo_pb::FT_SUCCEEDED))->result().file_error(),
              vexo_pb::FT_PROTOCOL_ERROR);
    EXPECT_EQ(ScratchFolder::read(h.fs.defaultFolder() / "a.txt"), "abc");
}

} // namespace
