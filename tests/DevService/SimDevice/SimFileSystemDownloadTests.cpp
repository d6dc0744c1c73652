#include "Proto/CompressedList.h"
#include "tests/DevService/SimDevice/SimFileSystemHarness.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Request = VexoPb_FileTransferFtpRequest;
using Response = VexoPb_FileTransferFtpResponse;

vexo_pb::TaskId id(int32_t task, int32_t file) {
    vexo_pb::TaskId value;
    value.set_task_id(task);
    value.set_file_index(file);
    return value;
}

Response confirm(int32_t task, int32_t file, uint64_t resumePoint) {
    Response response;
    *response.mutable_file_confirm()->mutable_id() = id(task, file);
    response.mutable_file_confirm()->set_err(vexo_pb::FT_SUCCEEDED);
    response.mutable_file_confirm()->set_resume_point(resumePoint);
    return response;
}

Response blockConfirm(const VexoPb_FileTransferBlock& block) {
    Response response;
    *response.mutable_block_confirm()->mutable_id() = block.id();
    response.mutable_block_confirm()->set_block_id(block.block_id());
    response.mutable_block_confirm()->set_err(vexo_pb::FT_SUCCEEDED);
    response.mutable_block_confirm()->set_block_len(int32_t(block.data().size()));
    return response;
}

Response result(int32_t task, int32_t file) {
    Response response;
    *response.mutable_result()->mutable_id() = id(task, file);
    response.mutable_result()->set_file_error(vexo_pb::FT_SUCCEEDED);
    return response;
}

class SimFileSystemDownloadTest : public testing::Test {
protected:
    SimFileSystemHarness h;
    const std::string data = simFilePattern(450000);

    void SetUp() override { ScratchFolder::write(h.fs.defaultFolder() / "big.bin", data); }

    std::vector<VexoPb_FileTransferBlock> blocksSince(std::size_t from, uint32_t channel) const {
        std::vector<VexoPb_FileTransferBlock> blocks;
        for (const auto& [sentOn, request] : h.pushes(from)) {
            if (request.has_file_block()) {
                EXPECT_EQ(sentOn, channel);
                blocks.push_back(request.file_block());
            }
        }
        return blocks;
    }
};

TEST_F(SimFileSystemDownloadTest, PushesEachBlockAfterTheConfirmOfTheLast) {
    auto answer = h.request(FileTransferRequests::sendRequest(5, "C:\\Default\\big.bin", std::nullopt));
    ASSERT_EQ(answer->send_response().err(), vexo_pb::FT_SUCCEEDED);
    EXPECT_EQ(answer->send_response().folder_name(), "");
    ASSERT_EQ(answer->send_response().files_size(), 1);
    EXPECT_EQ(answer->send_response().files(0).size(), data.size());

    h.advance(0);
    auto pushed = h.pushes();
    ASSERT_EQ(pushed.size(), 1u);
    ASSERT_TRUE(pushed[0].second.has_file_ask());
    EXPECT_EQ(pushed[0].first, uint32_t(QuarnChannelText));
    EXPECT_EQ(pushed[0].second.file_ask().file_size(), data.size());

    std::string received;
    std::vector<std::size_t> sizes;
    h.answer(confirm(5, 1, 0));
    for (int guard = 0; guard < 10; ++guard) {
        const auto blocks = blocksSince(0, QuarnChannelText);
        if (blocks.size() == sizes.size())
            break;
        ASSERT_EQ(blocks.size(), sizes.size() + 1) << "one block at a time";
        EXPECT_EQ(blocks.back().block_id(), int32_t(sizes.size()));
        sizes.push_back(blocks.back().data().size());
        received += blocks.back().data();
        h.answer(blockConfirm(blocks.back()));
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{204800, 204800, 40400}));
    EXPECT_EQ(received, data);
    ASSERT_TRUE(h.pushes().back().second.has_complete());
    EXPECT_EQ(h.pushes().back().second.complete().id().file_index(), 1);
    h.answer(result(5, 1));
    ASSERT_TRUE(h.pushes().back().second.has_complete());
    EXPECT_EQ(h.pushes().back().second.complete().id().file_index(), -1);
    EXPECT_EQ(h.fs.activeDownloads(), std::vector<int32_t>{5});
    h.answer(result(5, -1));
    EXPECT_TRUE(h.fs.activeDownloads().empty());
}

TEST_F(SimFileSystemDownloadTest, SpeedyPeersGetBlocksOnTheFileChannelPacedByAcceptance) {
    h.levels.fileTransferFtp2 = 2;
    h.request(FileTransferRequests::sendRequest(6, "C:\\Default\\big.bin", std::nullopt));
    h.advance(0);
    const auto before = h.sent.size();
    h.refusals = {QuarnSuccess, QuarnSendControlDataFailed};
    h.answer(confirm(6, 1, 204800));
    auto blocks = blocksSince(before, QuarnChannelFile);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data(), data.substr(204800, 204800));
    EXPECT_EQ(h.pendingDelays(), std::vector<double>{0.002});

    h.advance(0.002); // refused by the channel: sent again 0.01 s later
    EXPECT_EQ(blocksSince(before, QuarnChannelFile).size(), 2u);
    h.advance(0.009);
    EXPECT_EQ(blocksSince(before, QuarnChannelFile).size(), 2u);
    h.advance(0.001);
    blocks = blocksSince(before, QuarnChannelFile);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[2].block_id(), 1);
    EXPECT_EQ(blocks[2].data(), data.substr(409600));
    EXPECT_TRUE(h.pendingDelays().empty());

    // The file's complete waits for both confirms.
    h.answer(blockConfirm(blocks[0]));
    EXPECT_FALSE(h.pushes().back().second.has_complete());
    h.answer(blockConfirm(blocks[2]));
    ASSERT_TRUE(h.pushes().back().second.has_complete());
}

TEST_F(SimFileSystemDownloadTest, APeerThatIsGoneEndsTheDownload) {
    h.levels.fileTransferFtp2 = 2;
    h.request(FileTransferRequests::sendRequest(12, "C:\\Default\\big.bin", std::nullopt));
    h.advance(0);
    h.refusals = {QuarnDataChannelNotReady};
    h.answer(confirm(12, 1, 0));
    EXPECT_TRUE(h.fs.activeDownloads().empty());
    EXPECT_TRUE(h.pendingDelays().empty());
}

TEST_F(SimFileSystemDownloadTest, APauseOrCancelStopsThePushes) {
    h.levels.fileTransferFtp2 = 2;
    h.fs.setPausePoint(204800);
    h.request(FileTransferRequests::sendRequest(7, "C:\\Default\\big.bin", std::nullopt));
    h.advance(0);
    h.answer(confirm(7, 1, 0));
    h.advance(1);
    EXPECT_EQ(blocksSince(0, QuarnChannelFile).size(), 1u);
    auto answer = h.request(FileTransferRequests::complete(7, -1, vexo_pb::FT_PAUSED));
    EXPECT_EQ(answer->result().file_error(), vexo_pb::FT_PAUSED);
    EXPECT_TRUE(h.fs.activeDownloads().empty());

    h.fs.setPausePoint(std::nullopt);
    h.request(FileTransferRequests::sendRequest(8, "C:\\Default\\big.bin", std::nullopt));
    h.advance(0);
    h.answer(confirm(8, 1, 0));
    h.request(FileTransferRequests::complete(8, -1, vexo_pb::FT_CANCELED));
    const auto count = h.sent.size();
    h.advance(1);
    EXPECT_EQ(h.sent.size(), count);
}

TEST_F(SimFileSystemDownloadTest, FoldersListEveryFileAndResumedRunsTheirOwnList) {
    ScratchFolder::write(h.fs.defaultFolder() / "Photos/a.jpg", "a");
    ScratchFolder::write(h.fs.defaultFolder() / "Photos/2020/.hidden", "h");
    fs::create_directories(h.fs.defaultFolder() / "Photos/empty");
    h.levels.fileTransferFtp = 2;
    auto answer = h.request(FileTransferRequests::sendRequest(9, "C:\\Default\\Photos", std::nullopt));
    EXPECT_EQ(answer->send_response().folder_name(), "Photos");
    VexoPb_FileList list;
    ASSERT_TRUE(CompressedList::read(answer->send_response().list_data(), list));
    ASSERT_EQ(list.files_size(), 2);
    EXPECT_EQ(list.files(0).rel_path(), "2020\\.hidden");
    EXPECT_EQ(list.files(1).rel_path(), "a.jpg");
    h.advance(0);
    ASSERT_TRUE(h.pushes().front().second.has_dir_size_read());
    EXPECT_EQ(h.pushes().front().second.dir_size_read().size(), 2u);

    std::vector<VexoPb_FileInfo> remaining{list.files(1)};
    auto resumed = h.request(FileTransferRequests::sendRequest(10, "C:\\Default\\Photos", remaining));
    ASSERT_TRUE(CompressedList::read(resumed->send_response().list_data(), list));
    ASSERT_EQ(list.files_size(), 1);
    EXPECT_EQ(list.files(0).rel_path(), "a.jpg");

    remaining[0].set_rel_path("..\\..\\secret");
    EXPECT_EQ(h.request(FileTransferRequests::sendRequest(11, "C:\\Default\\Photos", remaining))->send_response().err(),
              vexo_pb::FT_FILE_NOT_FOUND);
}

TEST_F(SimFileSystemDownloadTest, HooksRefuseTheRequestOrFailTheFile) {
    EXPECT_EQ(h.request(FileTransferRequests::sendRequest(1, "C:\\Default\\none", std::nullopt))->send_response().err(),
              vexo_pb::FT_FILE_NOT_FOUND);
    h.fs.setFailure(Request::kSendRequest, vexo_pb::FT_PERMISSION_DENIED);
    EXPECT_EQ(
        h.request(FileTransferRequests::sendRequest(2, "C:\\Default\\big.bin", std::nullopt))->send_response().err(),
        vexo_pb::FT_PERMISSION_DENIED);
    h.fs.setFailure(Request::kSendRequest, std::nullopt);

    ScratchFolder::write(h.fs.defaultFolder() / "small.txt", "x");
    h.fs.setDownloadCompleteError(vexo_pb::FT_CANCELED);
    h.request(FileTransferRequests::sendRequest(3, "C:\\Default\\small.txt", std::nullopt));
    h.advance(0);
    h.answer(confirm(3, 1, 0));
    const auto blocks = blocksSince(0, QuarnChannelText);
    ASSERT_EQ(blocks.size(), 1u);
    h.answer(blockConfirm(blocks[0]));
    ASSERT_TRUE(h.pushes().back().second.has_complete());
    EXPECT_EQ(h.pushes().back().second.complete().error(), vexo_pb::FT_CANCELED);

    h.fs.setWithholds(Request::kSendRequest, true);
    EXPECT_FALSE(h.request(FileTransferRequests::sendRequest(4, "C:\\Default\\big.bin", std::nullopt)));
    h.advance(1);
    EXPECT_EQ(h.fs.activeDownloads(), std::vector<int32_t>{3});
}

} // namespace
