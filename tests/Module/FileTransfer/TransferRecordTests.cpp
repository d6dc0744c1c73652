#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"
#include "Platform/fake/FakeKeyValueStore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Status = FileTransferStatusModel;
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// Statuses are read as the records read them: as a member.
struct Holder {
    Status status;
    static constexpr auto jsonFields() { return std::tuple{json::field("status", &Holder::status)}; }
};

Result<Status> decodeStatus(const char* text) {
    auto holder = json::decode<Holder>(std::string_view(std::string(R"({"status":)") + text + "}"));
    if (!holder)
        return holder.error();
    return holder.value().status;
}

std::string encoded(const FileTransferStatusListModel& record) {
    auto text = json::encode(record);
    EXPECT_TRUE(text);
    return text ? text.value() : std::string();
}

FileTransferStatusListModel pausedDownload() {
    FileTransferStatusListModel record;
    record.index = 7;
    record.transferType = FileTransferListType::remote;
    record.status = Status::paused(true, 0.25f);
    record.transferUrl = "C:%5CUsers%5Creport.pdf";
    return record;
}

TEST(TransferRecord, AbsentOptionalsAreLeftOutAndReadBackAbsent) {
    const auto text = encoded(pausedDownload());
    EXPECT_EQ(text, R"({"index":7,"transferType":{"remote":{}},"status":{"paused":{"auto":true,"progress":0.25}},)"
                    R"("transferUrl":"C:%5CUsers%5Creport.pdf","filePathsCount":0,"isDirectory":false,"uuidSting":"",)"
                    R"("lastTransferedByte":0,"totalByte":0})");
    auto back = json::decode<FileTransferStatusListModel>(std::string_view(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(encoded(back.value()), text);
    EXPECT_FALSE(back.value().currentFile);
    EXPECT_FALSE(back.value().conflictStrategy);
}

TEST(TransferRecord, StatusCasesRoundTripAndNeedExactlyOneKnownCase) {
    const std::pair<Status, const char*> cases[] = {
        {Status::wait(true), R"({"wait":{"prepare":true}})"},
        {Status::sendSuccess(), R"({"sendSuccess":{}})"},
        {Status::acceptSuccess(), R"({"acceptSuccess":{}})"},
        {Status::inProgress(0.5f), R"({"progress":{"progress":0.5}})"},
        {Status::failed(std::nullopt), R"({"failed":{}})"},
        {Status::failed("disk full"), R"({"failed":{"reason":"disk full"}})"},
        {Status::cancel(), R"({"cancel":{}})"},
    };
    for (const auto& [status, text] : cases) {
        EXPECT_EQ(json::encode(status).value(), text);
        auto back = decodeStatus(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back.value().state, status.state) << text;
        EXPECT_EQ(json::encode(back.value()).value(), text);
    }
    auto beside = decodeStatus(R"({"other":{},"cancel":{}})");
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside.value().state, Status::Case::cancel);

    for (const char* text : {R"({"cancel":{},"wait":{"prepare":false}})", R"({"other":{}})",
                             R"({"paused":{"auto":true}})", R"({"wait":{}})", R"({"cancel":true})"})
        EXPECT_FALSE(decodeStatus(text)) << text;
}

TEST(TransferRecord, ReopeningPausesQueuedAndRunningTasksOnly) {
    struct Case {
        Status stored;
        Status::Case state;
        bool isAuto;
        float progress;
    };
    const Case cases[] = {
        {Status::inProgress(0.4f), Status::Case::paused, true, 0.4f},
        {Status::wait(true), Status::Case::paused, true, 0},
        {Status::wait(false), Status::Case::paused, true, 0},
        {Status::paused(false, 0.3f), Status::Case::paused, false, 0.3f},
        {Status::sendSuccess(), Status::Case::sendSuccess, false, 0},
        {Status::failed("x"), Status::Case::failed, false, 0},
    };
    for (const auto& c : cases) {
        const auto restored = c.stored.restored();
        EXPECT_EQ(restored.state, c.state);
        EXPECT_EQ(restored.isAuto, c.isAuto);
        EXPECT_FLOAT_EQ(restored.progress, c.progress);
    }
}

TEST(TransferRecord, StoredFormIsSnakeCaseAndKeepsFullCountsAndSharing) {
    auto file = std::make_shared<FileTransferGroupFileInfo>("file:///src/a.bin", "file:///dst/a.bin");
    file->relPath = "dir/a.bin";
    file->size = kMax;
    file->modifiedTime = kMax;
    file->resumePoint = kMax;
    auto record = pausedDownload();
    record.fileInfos = std::vector{file};
    record.currentFile = file;
    record.lastTransferedByte = kMax;
    record.totalByte = kMax;
    record.speed = std::numeric_limits<float>::infinity();
    record.remainingTime = std::numeric_limits<double>::quiet_NaN();
    record.conflictStrategy = FileTransferFileConflictHandle::resusm;

    FakeKeyValueStores stores;
    FileTransferStoreManager manager(stores.opener(), [] { return std::optional<std::string>("u"); });
    manager.saveModels(std::vector{record}, std::nullopt, "dev");
    const auto stored =
        stores.store(manager.storeID(std::nullopt, "dev"))->data(FileTransferStoreManager::storeKey).value_or("");
    for (const char* key : {"\"transfer_type\"", "\"last_transfered_byte\"", "\"current_file\"", "\"rel_path\"",
                            "\"resume_point\"", "\"conflict_strategy\"", "\"speed\":0", "\"remaining_time\":0"})
        EXPECT_NE(stored.find(key), std::string::npos) << key << " in " << stored;

    auto back = manager.getModels<FileTransferStatusListModel>(std::nullopt, "dev");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].totalByte, kMax);
    ASSERT_TRUE(back[0].currentFile && back[0].fileInfos);
    EXPECT_EQ(back[0].currentFile->resumePoint, kMax);
    EXPECT_EQ(back[0].currentFile->localUrl, "file:///dst/a.bin");
    back[0].currentFile->resumePoint = 1;
    EXPECT_EQ(back[0].fileInfos->front()->resumePoint, kMax);
    EXPECT_EQ(back[0].conflictStrategy, FileTransferFileConflictHandle::resusm);
}

TEST(TransferRecord, CamelCaseRecordsReadLikeSnakeCaseOnes) {
    const auto camel = encoded(pausedDownload());
    FakeKeyValueStores stores;
    FileTransferStoreManager manager(stores.opener(), [] { return std::optional<std::string>("u"); });
    stores.store(manager.storeID(std::nullopt, "dev"))->setData(FileTransferStoreManager::storeKey, "[" + camel + "]");
    auto back = manager.getModels<FileTransferStatusListModel>(std::nullopt, "dev");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].index, 7);
}

TEST(TransferRecord, KeyedFormFallsBackPerKeyButNeedsItsURL) {
    FileTransferGroupFileInfo info("file:///a", "file:///b");
    info.size = 42;
    info.localBookData = std::vector<std::uint8_t>{1, 2};
    auto archive = info.encodeWithCoder();
    auto back = FileTransferGroupFileInfo::initWithCoder(archive);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->localUrl, "file:///b");
    EXPECT_EQ(back->size, 42u);
    EXPECT_EQ(back->localBookData, info.localBookData);

    archive["size"] = std::string("lots");
    EXPECT_EQ(FileTransferGroupFileInfo::initWithCoder(archive)->size, 0u);
    archive.erase("url");
    EXPECT_FALSE(FileTransferGroupFileInfo::initWithCoder(archive));
}

} // namespace
