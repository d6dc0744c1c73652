#include "HexBytes.h"
#include "Proto/CompressedList.h"
#include "Proto/FileTransferAnswers.h"
#include "Proto/FileTransferRequests.h"
#include "Proto/PbCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using R = FileTransferRequests;
using A = FileTransferAnswers;

VexoPb_DirectoryData directory(int entries) {
    VexoPb_DirectoryData data;
    for (int i = 0; i < entries; ++i) {
        auto* entry = data.add_entries();
        entry->set_name("file " + std::to_string(i));
        entry->set_entry_type(vexo_pb::FT_File);
        entry->set_size(static_cast<uint64_t>(i) * 1000);
    }
    return data;
}

TEST(CompressedList, WritesTheZlibHeaderAndReadsBack) {
    const VexoPb_DirectoryData data = directory(200);
    const std::string compressed = CompressedList::compress(data);
    ASSERT_GT(compressed.size(), 6u);
    EXPECT_EQ(toHex(compressed.substr(0, 2)), "78 5E");
    const std::string serialized = PbCodec::encode(data);
    const uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(serialized.data()),
                                static_cast<uInt>(serialized.size()));
    const std::string trailer = compressed.substr(compressed.size() - 4);
    EXPECT_EQ(static_cast<uLong>(static_cast<unsigned char>(trailer[0])) << 24 |
                  static_cast<uLong>(static_cast<unsigned char>(trailer[1])) << 16 |
                  static_cast<uLong>(static_cast<unsigned char>(trailer[2])) << 8 |
                  static_cast<uLong>(static_cast<unsigned char>(trailer[3])),
              adler);

    VexoPb_DirectoryData back;
    ASSERT_TRUE(CompressedList::read(compressed, back));
    EXPECT_EQ(back, data);
}

TEST(CompressedList, RejectsWhatIsNoZlibStream) {
    const std::string good = CompressedList::compress(PbCodec::encode(directory(3)));
    std::string wrongMethod = good;
    wrongMethod[0] = 0x79;
    std::string wrongCheck = good;
    wrongCheck[1] = 0x5F;
    std::string truncated = good.substr(0, good.size() / 2);
    std::string garbage = good;
    garbage[4] = static_cast<char>(garbage[4] ^ 0xFF);
    garbage[5] = static_cast<char>(garbage[5] ^ 0xFF);
    for (const auto& bad : {std::string(), hexBytes("78 5E 03 00 00 01"), wrongMethod, wrongCheck, truncated}) {
        EXPECT_FALSE(CompressedList::inflate(bad).has_value()) << toHex(bad);
    }
    // The Adler-32 is not checked.
    std::string wrongAdler = good;
    wrongAdler.back() = static_cast<char>(wrongAdler.back() ^ 0x55);
    EXPECT_TRUE(CompressedList::inflate(wrongAdler).has_value());
}

TEST(CompressedList, StopsAtTheSizeCap) {
    const std::string zeros(1 << 20, '\0');
    const std::string compressed = CompressedList::compress(zeros);
    EXPECT_LT(compressed.size(), 2000u);
    EXPECT_FALSE(CompressedList::inflate(compressed, 1 << 19).has_value());
    const auto whole = CompressedList::inflate(compressed, 1 << 20);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), zeros.size());
}

TEST(FileTransferRequests, TaskNumbersFitInt32) {
    EXPECT_EQ(R::transferTaskNumber(1767225600123, 17), (1767225600123 % 500000) * 4000 + 17);
    EXPECT_EQ(R::transferTaskNumber(499999, 3999), 1999999999);
    EXPECT_EQ(R::transferTaskNumber(500000, 4005), 5);
    EXPECT_GE(R::transferTaskNumber(-1, 0), 0);
    const int32_t drawn = R::newTransferTaskNumber();
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 1999999999);
}

TEST(FileTransferRequests, ConflictChoices) {
    EXPECT_EQ(R::strategy(ConflictChoice::none), vexo_pb::FOS_UNSPECIFIED);
    EXPECT_EQ(R::strategy(ConflictChoice::override), vexo_pb::FOS_OVERRIDE);
    EXPECT_EQ(R::strategy(ConflictChoice::keepBoth), vexo_pb::FOS_DUPLICATE);
    EXPECT_EQ(R::strategy(ConflictChoice::skip), vexo_pb::FOS_UNSPECIFIED);
    EXPECT_EQ(R::strategy(ConflictChoice::resume), vexo_pb::FOS_RESUME);
}

TEST(FileTransferRequests, UploadBlocksFromTheResumePoint) {
    EXPECT_EQ(R::uploadBlocks(204800, 0)->count, 1);
    EXPECT_EQ(R::uploadBlocks(204801, 0)->count, 2);
    EXPECT_EQ(R::uploadBlocks(0, 0)->count, 1) << "an empty file still takes one block";
    const auto resumed = R::uploadBlocks(500000, 100000);
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(resumed->count, 2);
    EXPECT_EQ(resumed->range(0), (std::pair<uint64_t, std::size_t>{100000, 204800}));
    EXPECT_EQ(resumed->range(1), (std::pair<uint64_t, std::size_t>{304800, 195200}));
    EXPECT_EQ(resumed->range(2).second, 0u);
    EXPECT_FALSE(R::uploadBlocks(10, 11).has_value());

    const auto first = R::block(5, 1, 0, "abc");
    EXPECT_EQ(toHex(PbCodec::encode(first)), "22 0B 0A 04 08 05 10 01 1A 03 61 62 63") << "block 0 writes no field 2";
}

TEST(FileTransferRequests, ListingRequestsAndTheirIds) {
    EXPECT_EQ(toHex(PbCodec::encode(R::readDir(1, R::kRootPath))), "52 08 0A 02 08 01 12 02 3A 2F");
    const auto removal = R::removeDir(2, "C:/x");
    EXPECT_EQ(toHex(PbCodec::encode(removal.remove_dir())), toHex(hexBytes("0A 02 08 02 12 04 \"C:/x\"")));
    EXPECT_EQ(toHex(PbCodec::encode(R::clearSendTemp(""))), "62 00");
    EXPECT_EQ(toHex(PbCodec::encode(R::rpc(R::readDir(1, ":/")))), "42 0A 52 08 0A 02 08 01 12 02 3A 2F");
}

std::vector<VexoPb_FileInfo> twoFiles() {
    std::vector<VexoPb_FileInfo> files(2);
    files[0].set_rel_path("dir/a.txt");
    files[0].set_size(5);
    files[1].set_rel_path("dir/b.txt");
    files[1].set_size(7);
    return files;
}

TEST(FileTransferRequests, ReceiveRequestListFollowsTheDeviceLevel) {
    FeatureLevels level1;
    level1.fileTransferFtp = 1;
    FeatureLevels level2;
    level2.fileTransferFtp = 2;
    const auto plain = R::receiveRequest(5, ":/Default", twoFiles(), ConflictChoice::skip, "dir", "uuid", level1);
    const auto compressed = R::receiveRequest(5, ":/Default", twoFiles(), ConflictChoice::skip, "dir", "uuid", level2);
    EXPECT_EQ(plain.receive_request().files_size(), 2);
    EXPECT_TRUE(plain.receive_request().list_data().empty());
    EXPECT_EQ(compressed.receive_request().files_size(), 0);
    VexoPb_FileList list;
    ASSERT_TRUE(CompressedList::read(compressed.receive_request().list_data(), list));
    EXPECT_EQ(list.files_size(), 2);
    EXPECT_EQ(toHex(PbCodec::encode(plain.receive_request()).substr(0, 15)),
              "0A 0D 08 05 10 FF FF FF FF FF FF FF FF FF 01");
    EXPECT_EQ(plain.receive_request().file_op_strategy(), vexo_pb::FOS_UNSPECIFIED);

    const auto send = R::sendRequest(3, "C:/dir", std::nullopt);
    EXPECT_EQ(toHex(PbCodec::encode(send.send_request()).substr(0, 6)), "0A 04 08 03 10 01");
    EXPECT_TRUE(send.send_request().list_data().empty());
    EXPECT_FALSE(R::sendRequest(3, "C:/dir", twoFiles()).send_request().list_data().empty());
}

VexoPb_RpcResponse ftpAnswer(const std::function<void(VexoPb_FileTransferFtpResponse&)>& fill) {
    VexoPb_RpcResponse response;
    fill(*response.mutable_file_transfer_ftp_response());
    return response;
}

TEST(FileTransferAnswers, JudgedByCaseThenPairThenOutcome) {
    using Outcome = A::Judgement::Outcome;
    using Q = VexoPb_FileTransferFtpRequest;
    struct Case {
        const char* name;
        VexoPb_RpcResponse response;
        Q::WhichCase request;
        Outcome outcome;
        int32_t code;
    };
    VexoPb_RpcResponse clip;
    clip.mutable_clip_response();
    VexoPb_RpcResponse unknownMember;
    ASSERT_TRUE(PbCodec::decode(hexBytes("22 02 4A 00"), unknownMember));
    const Case cases[] = {
        {"listing succeeded",
         ftpAnswer([](auto& r) { r.mutable_file_directory()->set_file_error(vexo_pb::FT_SUCCEEDED); }), Q::kReadDir,
         Outcome::succeeded, 0},
        {"listing answered by an operation result",
         ftpAnswer([](auto& r) { r.mutable_operation_result()->set_file_error(vexo_pb::FT_SUCCEEDED); }), Q::kReadDir,
         Outcome::unexpectedAnswer, 0},
        {"no file-transfer answer", clip, Q::kReadDir, Outcome::unexpectedAnswer, 0},
        {"only an undefined member", unknownMember, Q::kRename, Outcome::unexpectedAnswer, 0},
        {"unspecified outcome", ftpAnswer([](auto& r) { r.mutable_operation_result(); }), Q::kRename, Outcome::failed,
         0},
        {"confirm refused", ftpAnswer([](auto& r) { r.mutable_file_confirm()->set_err(vexo_pb::FT_IO_ERROR); }),
         Q::kFileAsk, Outcome::failed, 6},
        {"unnamed outcome",
         ftpAnswer([](auto& r) { r.mutable_block_confirm()->set_err(static_cast<vexo_pb::FileTransferError>(40)); }),
         Q::kFileBlock, Outcome::failed, 40},
        {"exists check has no outcome", ftpAnswer([](auto& r) { r.mutable_file_exist_response(); }), Q::kFileExist,
         Outcome::succeeded, 0},
        {"directory removal answered by result",
         ftpAnswer([](auto& r) { r.mutable_result()->set_file_error(vexo_pb::FT_SUCCEEDED); }), Q::kRemoveDir,
         Outcome::succeeded, 0},
        {"clear send temp answered by operation result",
         ftpAnswer([](auto& r) { r.mutable_operation_result()->set_file_error(vexo_pb::FT_SUCCEEDED); }),
         Q::kClearSendTemp, Outcome::succeeded, 0},
    };
    for (const Case& c : cases) {
        const auto judgement = A::judge(c.response, c.request);
        EXPECT_EQ(judgement.outcome, c.outcome) << c.name;
        EXPECT_EQ(judgement.failureCode, c.code) << c.name;
    }
}

TEST(FileTransferAnswers, ListingsAreReadFromOneSourceByLevel) {
    VexoPb_FileDirectory listing;
    *listing.add_entries() = directory(1).entries(0);
    listing.set_dir_data(CompressedList::compress(directory(3)));
    FeatureLevels level1;
    level1.fileTransferFtp = 1;
    FeatureLevels level2;
    level2.fileTransferFtp = 2;
    EXPECT_EQ(A::listingEntries(listing, level1).size(), 1u);
    EXPECT_EQ(A::listingEntries(listing, level2).size(), 3u);

    listing.set_dir_data(hexBytes("78 5E 00 00 00 00"));
    EXPECT_TRUE(A::listingEntries(listing, level2).empty()) << "unreadable data is an empty listing";

    VexoPb_FileTransferSendResponse send;
    VexoPb_FileList list;
    for (const auto& file : twoFiles()) {
        *list.add_files() = file;
    }
    send.set_list_data(CompressedList::compress(list));
    ASSERT_EQ(A::sendResponseFiles(send, level2).size(), 2u);
    EXPECT_EQ(A::sendResponseFiles(send, level2)[1].rel_path(), "dir/b.txt");
    EXPECT_TRUE(A::sendResponseFiles(send, level1).empty());
}

TEST(FileTransferAnswers, ConflictsAreTheSameNamedResults) {
    VexoPb_FileExistResponse answer;
    auto* a = answer.add_results();
    a->set_name("a");
    a->set_has_same(true);
    auto* b = answer.add_results();
    b->set_name("b");
    b->set_has_transfering(true);
    EXPECT_EQ(A::conflictingNames(answer), std::vector<std::string>{"a"});
}

VexoPb_Message pushed(const std::function<void(VexoPb_FileTransferFtpRequest&)>& fill) {
    VexoPb_Message envelope;
    fill(*envelope.mutable_rpc_request()->mutable_file_transfer_ftp_request());
    return envelope;
}

TEST(FileTransferAnswers, ADownloadTakesOnlyItsOwnTasksPushes) {
    const auto ask = pushed([](auto& r) { r.mutable_file_ask()->mutable_id()->set_task_id(77); });
    ASSERT_NE(A::pushedRequest(ask), nullptr);
    EXPECT_TRUE(A::belongsToDownload(*A::pushedRequest(ask), 77));
    EXPECT_FALSE(A::belongsToDownload(*A::pushedRequest(ask), 78));
    EXPECT_FALSE(A::belongsToDownload(*A::pushedRequest(ask), std::nullopt));

    const auto noId = pushed([](auto& r) { r.mutable_dir_size_read()->set_size(5); });
    EXPECT_TRUE(A::belongsToDownload(*A::pushedRequest(noId), 0)) << "a missing id is task 0";
    EXPECT_FALSE(A::belongsToDownload(*A::pushedRequest(noId), 77));

    const auto rename = pushed([](auto& r) { r.mutable_rename(); });
    EXPECT_FALSE(A::belongsToDownload(*A::pushedRequest(rename), 0));

    EXPECT_EQ(A::pushedRequest(pushed([](auto&) {})), nullptr) << "no member set";
    VexoPb_Message clip;
    clip.mutable_rpc_request()->mutable_clip_request();
    EXPECT_EQ(A::pushedRequest(clip), nullptr);
}

TEST(FileTransferAnswers, DownloadAsksNameAListedFileThatFits) {
    auto askFor = [](int32_t index, uint64_t size) {
        VexoPb_FileTransferAsk ask;
        ask.mutable_id()->set_file_index(index);
        ask.set_file_size(size);
        return ask;
    };
    for (int32_t index : {1, 2, 0, -5})
        EXPECT_FALSE(A::checkDownloadAsk(askFor(index, 10), 2, 100).has_value()) << index;
    EXPECT_FALSE(A::checkDownloadAsk(VexoPb_FileTransferAsk(), 2, 100).has_value()) << "an ask without an id";
    for (int32_t index : {-1, 3}) {
        EXPECT_EQ(A::checkDownloadAsk(askFor(index, 10), 2, 100), "ask fileIndex not find") << index;
    }
    EXPECT_EQ(A::checkDownloadAsk(askFor(1, 10), 0, 100), "ask fileIndex not find");
    EXPECT_EQ(A::checkDownloadAsk(askFor(1, 100), 2, 100), "disk space not available");
}

TEST(FileTransferAnswers, TextsAndFolders) {
    EXPECT_STREQ(A::failureTextKey(vexo_pb::FT_OUT_OF_DISK_SPACE), "FileTrans.transFail.fullDisk");
    EXPECT_STREQ(A::failureTextKey(vexo_pb::FT_FILE_NOT_RESUMABLE), "FileTrans.transFail.prepareFailed");
    EXPECT_EQ(A::failureTextKey(vexo_pb::FT_IO_ERROR), nullptr);
    EXPECT_TRUE(A::opensAsFolder(vexo_pb::FT_Dir));
    EXPECT_TRUE(A::opensAsFolder(vexo_pb::FT_DirDrive));
    EXPECT_FALSE(A::opensAsFolder(vexo_pb::FT_DirLink));
    EXPECT_FALSE(A::opensAsFolder(vexo_pb::FT_File));
    EXPECT_FALSE(A::opensAsFolder(1));
}

} // namespace
