// A direction's manager and task queue: remote operations, name conflicts, admission, pause and cancel.

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDownloadOperation.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "tests/Module/FileTransfer/Engine/FakeTransferWindow.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using Which = VexoPb_FileTransferFtpRequest::WhichCase;

namespace {

FileTransferGrouInfo task(int64_t index, std::string url) {
    FileTransferGrouInfo info;
    info.transferIndex = index;
    info.url = std::move(url);
    info.uuidString = "uuid-" + std::to_string(index);
    return info;
}

} // namespace

class FileTransferManagerTest : public testing::Test {
protected:
    void TearDown() override { settle(); }
    std::shared_ptr<FakeTransferWindow> window = std::make_shared<FakeTransferWindow>();
    ScratchFolder scratch;
};

TEST_F(FileTransferManagerTest, ListingsCountTheirTaskIdsAndRenamesCarryNone) {
    auto manager = FileTransferManager::make(FileTransferType::download, window, 3);
    (void)manager->requestReadDirectory(":/");
    (void)manager->requestRename(":/C:\\a", "b");
    (void)manager->requestReadDirectory(":/C:\\");
    (void)manager->requestRemoveDirectory(":/C:\\x");
    const auto listings = window->of(Which::kReadDir);
    ASSERT_EQ(listings.size(), 2u);
    EXPECT_EQ(listings[0]->request.read_dir().id().task_id(), 1);
    EXPECT_EQ(listings[1]->request.read_dir().id().task_id(), 2);
    EXPECT_EQ(window->of(Which::kRemoveDir)[0]->request.remove_dir().id().task_id(), 3);
    EXPECT_FALSE(window->of(Which::kRemoveDir)[0]->request.remove_dir().recursive());
}

TEST_F(FileTransferManagerTest, RemoteOperationsReadOnlyTheirOwnSuccessfulAnswer) {
    auto manager = FileTransferManager::make(FileTransferType::download, window, 3);
    std::optional<int> listingError;
    manager->requestReadDirectory(":/").observe([&](const Promise<VexoPb_FileDirectory>::Result& r) {
        if (r.index() == 1)
            listingError = std::get<1>(r).code();
    });
    window->answerLast(Which::kReadDir,
                       ftpAnswer([](auto& r) { r.mutable_operation_result()->set_file_error(vexo_pb::FT_SUCCEEDED); }));
    std::optional<bool> renamed;
    manager->requestRename("a", "b").observe([&](const Promise<bool>::Result& r) { renamed = std::get<0>(r); });
    window->answerLast(Which::kRename,
                       ftpAnswer([](auto& r) { r.mutable_result()->set_file_error(vexo_pb::FT_SUCCEEDED); }));
    std::vector<std::string> existing;
    (void)manager->requestFileExist({"a", "b"}).done([&](const std::vector<std::string>& names) { existing = names; });
    window->answerLast(Which::kFileExist, ftpAnswer([](auto& r) {
                           auto* a = r.mutable_file_exist_response()->add_results();
                           a->set_name("a");
                           a->set_has_same(true);
                           auto* b = r.mutable_file_exist_response()->add_results();
                           b->set_name("b");
                           b->set_has_transfering(true);
                       }));
    settle();
    EXPECT_EQ(listingError, -1);
    EXPECT_EQ(renamed, false);
    EXPECT_THAT(existing, ElementsAre("a"));
}

TEST_F(FileTransferManagerTest, AFailedExistenceCheckFailsEveryTaskAndQueuesNone) {
    auto manager = FileTransferManager::make(FileTransferType::upload, window, 3);
    manager->addTransferTaskGroup({task(1, "file:///a"), task(2, "file:///b"), task(3, "file:///c")});
    window->failLast(Which::kFileExist, Error("PbApiError", 2, "timed out"));
    settle();
    ASSERT_EQ(window->failures.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(window->failures[i].index, int64_t(i + 1));
        EXPECT_EQ(window->failures[i].domain, "file_err");
        EXPECT_EQ(window->failures[i].code, -2202);
    }
    EXPECT_TRUE(manager->queueManager().operations().empty());
    EXPECT_TRUE(window->of(Which::kReceiveRequest).empty());
}

TEST_F(FileTransferManagerTest, AnExistingDownloadTargetIsAskedAboutAndASkipLeavesItOut) {
    std::filesystem::create_directory(scratch.path() / "Photos");
    auto manager = FileTransferManager::make(FileTransferType::download, window, 3);
    manager->setLocalDocumentsPath(scratch.path().string());
    window->choices = {{1, FileTransferFileConflictHandle::skip}};
    auto resumed = task(3, ":/C:%5CMusic");
    resumed.fileInfos.emplace();
    manager->addTransferTaskGroup({task(1, ":/C:%5CPhotos"), task(2, ":/C:%5CDocs"), resumed});
    settle();
    ASSERT_EQ(window->conflictQuestions.size(), 1u);
    EXPECT_THAT(window->conflictQuestions[0], ElementsAre(1));
    const auto requests = window->of(Which::kSendRequest);
    ASSERT_EQ(requests.size(), 2u);
    const auto operations = manager->queueManager().operations();
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[0]->transferIndex(), 2);
    EXPECT_EQ(operations[1]->groupInfo().conflictStrategy, FileTransferFileConflictHandle::resusm);
}

TEST_F(FileTransferManagerTest, ThreeRunAtOnceAndAPausedWaitingTaskLetsTheNextIn) {
    auto manager = FileTransferManager::make(FileTransferType::download, window, 3);
    manager->setLocalDocumentsPath(scratch.path().string());
    manager->addTransferTaskGroup({task(1, ":/a"), task(2, ":/b"), task(3, ":/c"), task(4, ":/d"), task(5, ":/e")});
    settle();
    EXPECT_EQ(window->of(Which::kSendRequest).size(), 3u);
    EXPECT_THAT(manager->queueManager().waitingTaskIds(), ElementsAre(4, 5));

    manager->queueManager().pauseTask(4, false);
    settle();
    EXPECT_THAT(window->waitingPaused, ElementsAre(std::pair<int64_t, bool>{4, false}));
    EXPECT_TRUE(manager->queueManager().waitingTaskIds().empty() ||
                manager->queueManager().waitingTaskIds() == std::vector<int64_t>{5});
    EXPECT_EQ(window->of(Which::kSendRequest).size(), 3u);

    // A cancelled running task frees its slot once it has finished, and the peer hears of it.
    manager->queueManager().cancelTask(1);
    settle();
    ASSERT_FALSE(window->failures.empty());
    EXPECT_EQ(window->failures[0].domain, "UserStop");
    EXPECT_EQ(window->failures[0].code, -2102);
    const auto completes = window->of(Which::kComplete);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_EQ(completes[0]->request.complete().error(), vexo_pb::FT_CANCELED);
    EXPECT_EQ(completes[0]->request.complete().id().file_index(), -1);
    EXPECT_EQ(window->of(Which::kSendRequest).size(), 4u);
    EXPECT_TRUE(manager->queueManager().waitingTaskIds().empty());
}

TEST_F(FileTransferManagerTest, APlainCancelStopsForGoodAndAPauseKeepsTheRunInterrupted) {
    struct Case {
        const char* name;
        std::function<void(FileTransferOperation&)> end;
        std::optional<int> code;
        vexo_pb::FileTransferError sent;
    };
    const Case cases[] = {
        {"cancel", [](FileTransferOperation& op) { op.cancelTransfer(false); }, -2106, vexo_pb::FT_CANCELED},
        {"slow cancel", [](FileTransferOperation& op) { op.cancelTransfer(true); }, -2102, vexo_pb::FT_CANCELED},
        {"pause", [](FileTransferOperation& op) { op.pauseTransfer(true); }, std::nullopt, vexo_pb::FT_PAUSED},
    };
    for (const auto& c : cases) {
        window = std::make_shared<FakeTransferWindow>();
        auto manager = FileTransferManager::make(FileTransferType::download, window, 3);
        manager->setLocalDocumentsPath(scratch.path().string());
        manager->addTransferTaskGroup({task(7, ":/a")});
        settle();
        auto operation = manager->queueManager().operations().at(0);
        const int32_t wire = operation->taskId();
        c.end(*operation);
        settle();
        EXPECT_TRUE(operation->isFinished()) << c.name;
        EXPECT_EQ(operation->isStop(), c.code == -2106) << c.name;
        if (c.code) {
            ASSERT_EQ(window->failures.size(), 1u) << c.name;
            EXPECT_EQ(window->failures[0].code, *c.code) << c.name;
        } else {
            EXPECT_THAT(window->paused, ElementsAre(std::pair<int64_t, bool>{7, true})) << c.name;
        }
        const auto completes = window->of(Which::kComplete);
        ASSERT_EQ(completes.size(), 1u) << c.name;
        EXPECT_EQ(completes[0]->request.complete().id().task_id(), wire) << c.name;
        EXPECT_EQ(completes[0]->request.complete().error(), c.sent) << c.name;
        // A second ending changes nothing.
        operation->cancelTransfer(false);
        settle();
        EXPECT_EQ(window->of(Which::kComplete).size(), 1u) << c.name;
    }
}
