#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyOperation.h"
#include "Common/Clipboard/Operation/ClipboardOperationDelegate.h"
#include "Common/Clipboard/Operation/ClipboardOperationQueue.h"
#include "tests/Common/Clipboard/ClipboardTestSession.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Records what a download reports, in order. Pieces are written at once, or held until the test writes them.
class Reports final : public ClipboardOperationDelegate {
public:
    void operationDidFinish(const ClipboardOperationTaskResult& result) override {
        results.push_back(result);
        if (!result.pieceWritten)
            return;
        if (holdsPieces)
            unwritten.push_back(result.pieceWritten);
        else
            DispatchQueue::main().async(result.pieceWritten);
    }
    void operationWriteFileStep(const ClipboardOperationTaskWriteFileResult& step) override {
        steps.push_back(step.result);
    }
    std::vector<ClipboardOperationTaskResult> results;
    std::vector<ClipboardOperationWriteFileStep> steps;
    bool holdsPieces = false;
    std::vector<std::function<void()>> unwritten;
};

class ClipboardFileDownloadTest : public ::testing::Test {
protected:
    void download(uint64_t size) {
        auto task = std::make_shared<ClipboardOperationTaskData>();
        task->operationType = ClipboardOperationType::receiveCopyFile;
        task->taskId = 12;
        task->fileDetailInfoIndex = 3;
        task->fileDetailInfo = std::make_shared<ClipboardTaskFileUlrItemData>();
        task->fileDetailInfo->file = "f.bin";
        task->fileDetailInfo->fileSize = size;
        queue.addTask(task);
        testLoop().drain();
    }
    std::vector<VexoPb_ClipboardFileContentsRequest> asks() const {
        std::vector<VexoPb_ClipboardFileContentsRequest> found;
        for (const auto& request : session->clipRequests(VexoPb_ClipboardRequest::kFileContentsRequest))
            found.push_back(request.file_contents_request());
        return found;
    }
    void answerLast(size_t length, int err = vexo_pb::CB_SUCCEEDED) {
        VexoPb_ClipboardResponse response;
        response.mutable_file_contents_response()->set_data(std::string(length, 'd'));
        response.mutable_file_contents_response()->set_err(vexo_pb::ClipboardError(err));
        ASSERT_TRUE(session->answer(session->sent.size() - 1, response));
        testLoop().drain();
    }
    const ClipboardOperationTaskResult& last() const { return reports->results.back(); }

    std::shared_ptr<ClipboardTestSession> session = [] {
        auto s = std::make_shared<ClipboardTestSession>();
        s->setLevel(2);
        return s;
    }();
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    ClipboardOperationQueue queue{ClipboardOperationType::receiveCopyFile, session, reports};
};

TEST_F(ClipboardFileDownloadTest, PiecesFollowEachOtherAndEachIsHandedOnBeforeTheNext) {
    download(358401);
    ASSERT_EQ(asks().size(), 1u);
    EXPECT_EQ(asks()[0].task_id(), 12u);
    EXPECT_EQ(asks()[0].list_index(), 3u);
    EXPECT_EQ(asks()[0].flags(), 2u);
    EXPECT_EQ(asks()[0].pos_offset(), 0u);
    EXPECT_EQ(asks()[0].requested_len(), 358400u);
    answerLast(358400);
    ASSERT_EQ(asks().size(), 2u);
    EXPECT_EQ(asks()[1].pos_offset(), 358400u);
    EXPECT_EQ(asks()[1].requested_len(), 1u);
    answerLast(1);
    ASSERT_EQ(reports->results.size(), 3u);
    EXPECT_EQ(reports->results[0].result, ClipboardOperationResult::successWithData);
    EXPECT_EQ(*reports->results[1].fileOffset, 358400u);
    EXPECT_EQ(last().result, ClipboardOperationResult::success);
    EXPECT_THAT(reports->steps,
                ElementsAre(ClipboardOperationWriteFileStep::start, ClipboardOperationWriteFileStep::end));
}

TEST_F(ClipboardFileDownloadTest, AnEmptyFileAsksNothing) {
    download(0);
    EXPECT_TRUE(asks().empty());
    ASSERT_EQ(reports->results.size(), 2u);
    EXPECT_TRUE(reports->results[0].resultData->empty());
    EXPECT_EQ(last().result, ClipboardOperationResult::success);
}

TEST_F(ClipboardFileDownloadTest, AnswersThatFailTheFile) {
    struct Case {
        const char* name;
        size_t length;
        int err;
        int code;
    };
    const std::vector<Case> cases{
        {"a failure flag", 10, vexo_pb::CB_FAILED, 100002},
        {"a short piece", 9, vexo_pb::CB_SUCCEEDED, ClipboardFileReceiveCopyOperation::kWrongLengthCode},
        {"a long piece", 11, vexo_pb::CB_SUCCEEDED, ClipboardFileReceiveCopyOperation::kWrongLengthCode},
    };
    for (const auto& c : cases) {
        reports->results.clear();
        download(10);
        answerLast(c.length, c.err);
        ASSERT_EQ(reports->results.size(), 1u) << c.name;
        EXPECT_TRUE(last().error->is("multipleFileContentsRequest", c.code)) << c.name;
    }
}

TEST_F(ClipboardFileDownloadTest, CancellingStopsBeforeTheNextPieceAndARefusedSendIsOfferedAgain) {
    session->sendResults = {22201};
    download(800000);
    EXPECT_EQ(session->refused.size(), 1u);
    EXPECT_TRUE(asks().empty());
    testLoop().advance(0.03);
    ASSERT_EQ(asks().size(), 1u);
    EXPECT_EQ(asks()[0].pos_offset(), 0u);

    queue.cleanTaskForReceiveCopyFile(12);
    answerLast(358400);
    EXPECT_EQ(asks().size(), 1u);
    ASSERT_EQ(reports->results.size(), 2u);
    EXPECT_TRUE(last().error->is("multipleFileContentsRequest", ClipboardFileReceiveCopyOperation::kCancelledCode));
    EXPECT_EQ(queue.operationCount(), 0u);
}

// A disk that stalls holds one piece of the file, not the whole file.
TEST_F(ClipboardFileDownloadTest, TheNextPieceIsAskedForOnlyOnceTheLastIsWrittenAndACancelMeanwhileEndsTheFile) {
    reports->holdsPieces = true;
    download(3 * 358400);
    answerLast(358400);
    EXPECT_EQ(asks().size(), 1u) << "a piece was asked for while the one before waited for the disk";
    ASSERT_EQ(reports->unwritten.size(), 1u);
    reports->unwritten[0]();
    testLoop().drain();
    ASSERT_EQ(asks().size(), 2u);
    EXPECT_EQ(asks()[1].pos_offset(), 358400u);

    answerLast(358400);
    ASSERT_EQ(reports->unwritten.size(), 2u);
    queue.cleanTaskForReceiveCopyFile(12);
    testLoop().drain();
    ASSERT_EQ(reports->results.size(), 3u) << "the cancel waited for the disk";
    EXPECT_TRUE(last().error->is("multipleFileContentsRequest", ClipboardFileReceiveCopyOperation::kCancelledCode));
    EXPECT_EQ(queue.operationCount(), 0u);
    // The write that comes back late changes nothing.
    reports->unwritten[1]();
    testLoop().drain();
    EXPECT_EQ(asks().size(), 2u);
    EXPECT_EQ(reports->results.size(), 3u);
}

TEST_F(ClipboardFileDownloadTest, NoAnswerWithinThirtySecondsFailsTheFile) {
    download(10);
    testLoop().advance(30);
    ASSERT_EQ(reports->results.size(), 1u);
    EXPECT_TRUE(last().error->is("multipleFileContentsRequest"));
    EXPECT_EQ(queue.operationCount(), 0u);
}

} // namespace
