/*
 * Stands in for the transfer window in engine tests by recording what the engine reports and
 * answering what it asks. A request passes through sendFileTransferRequest, which logs it in sent
 * and either settles it at once, through autoAnswer or a refusing channel code, or stores its
 * resolver for answerFirst, answerLast or failLast to use later. The free functions below build
 * device answers and run the main queue and the disk queues until both are idle. A test therefore
 * alternates between triggering a step, settling, and looking at the recorded vectors.
 */
#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDelegate.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDiskQueue.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferTaskInfoModel.h"
#include "Platform/Clock.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The window and its connection as the engine sees them: requests wait until the test (or an automatic answer)
// settles them; reports are written down.
class FakeTransferWindow final : public FileTransferDelegate {
public:
    // One logged request. The resolver is set just while the request still waits: it stays empty
    // for automatic answers and refused sends, and is cleared when a test settles the request.
    struct Sent {
        VexoPb_FileTransferFtpRequest request;
        std::optional<SentProtoBufMessageChannel> channel;
        double at = 0;
        std::optional<Resolver<VexoPb_RpcResponse>> resolver;
    };
    struct Failure {
        int64_t index;
        std::string domain;
        int code;
        std::string description;
    };

    // Kept in the order of the calls, refused sends included. The pointers given out by of() lead
    // into this vector.
    std::vector<Sent> sent;
    std::vector<VexoPb_RpcResponse> responses;
    std::vector<Failure> failures;
    struct Progress {
        uint64_t transferred;
        float speed;
    };
    std::vector<Progress> progress;
    std::vector<int64_t> completed;
    // The folder's size as counted so far, and the task as prepared.
    std::vector<uint64_t> runningSizes;
    // Each entry is a copy of the model as it stood at the call, so changes the engine makes to
    // the shared object afterwards do not show here.
    std::vector<FileTransferTaskInfoModel> taskInfos;
    std::vector<std::pair<int64_t, bool>> paused;
    std::vector<std::pair<int64_t, bool>> waitingPaused;
    std::vector<std::pair<std::string, FileTransferGroupFileStatus>> details;
    std::vector<std::vector<int64_t>> conflictQuestions;
    // Handed back whole as the answer to each conflict question, so it has to be filled before the
    // engine asks.
    std::map<int64_t, FileTransferFileConflictHandle> choices;
    std::optional<VexoPb_FeatureFlag> flags;
    bool compress = false;
    // The file channel's answers to successive sends; 0 once it runs out.
    std::vector<int> channelCodes;
    // Answers a request at once when it returns one.
    std::function<std::optional<VexoPb_RpcResponse>(const VexoPb_FileTransferFtpRequest&)> autoAnswer;
    // Run on the reporting thread, inside the report.
    std::function<void()> onRunningSize;
    std::function<void()> onTaskFileInfos;
    // Run as the window goes, on whichever thread releases it.
    std::function<void()> onRelease;

    ~FakeTransferWindow() override {
        if (onRelease)
            onRelease();
    }

    Promise<std::map<int64_t, FileTransferFileConflictHandle>>
    transferFileConflict(const std::vector<FileTransferGrouInfo>& tasks) override {
        std::vector<int64_t> ids;
        for (const auto& task : tasks)
            ids.push_back(task.transferIndex);
        // An entry is added even for an empty task list, so the outer size counts the questions
        // and the inner vector holds their transfer indices.
        conflictQuestions.push_back(ids);
        return Promise<std::map<int64_t, FileTransferFileConflictHandle>>::fulfilled(choices);
    }
    Promise<VexoPb_RpcResponse> sendFileTransferRequest(VexoPb_RpcRequest request,
                                                        std::optional<SentProtoBufMessageChannel> channel,
                                                        std::function<void(int)> channelResult) override {
        // The time comes from the current Clock, so under a manual clock the gaps between entries
        // are exactly what the test advanced. The resolver starts empty and is filled in at the
        // end, if nobody has answered by then.
        Sent entry{request.file_transfer_ftp_request(), channel, Clock::current().now(), std::nullopt};
        if (channel == SentProtoBufMessageChannel::file) {
            int code = 0;
            // Codes are used up from the front, one for each send on the file channel. With {0, 5}
            // the first send is accepted, the second is refused with 5, and the third is accepted
            // because the list is empty.
            if (!channelCodes.empty()) {
                code = channelCodes.front();
                channelCodes.erase(channelCodes.begin());
            }
            // The caller hears the channel's code synchronously, before it holds the promise and
            // before the request appears in sent.
            if (channelResult)
                channelResult(code);
            if (code != 0) {
                // Logged without a resolver, so answerFirst, answerLast and failLast pass over it
                // and look for a request that does wait.
                sent.push_back(std::move(entry));
                // A refused send's wait is withdrawn: its promise is never answered.
                return Promise<VexoPb_RpcResponse>::pending().first;
            }
        }
        auto [promise, resolver] = Promise<VexoPb_RpcResponse>::pending();
        if (autoAnswer)
            if (auto answer = autoAnswer(entry.request)) {
                // The promise is already fulfilled when the caller receives it. The entry is moved
                // into sent after autoAnswer has read its request, and it keeps an empty resolver
                // so that it cannot be settled a second time.
                resolver.fulfill(*answer);
                sent.push_back(std::move(entry));
                return promise;
            }
        entry.resolver = resolver;
        sent.push_back(std::move(entry));
        return promise;
    }
    void sendFileTransferResponse(const VexoPb_RpcResponse& response) override { responses.push_back(response); }
    bool isSupportListCompress() override { return compress; }
    void transferSizeIndicator(int64_t, uint64_t size) override {
        runningSizes.push_back(size);
        if (onRunningSize)
            onRunningSize();
    }
    bool updateTaskTotalBytes(const std::shared_ptr<FileTransferTaskInfoModel>& info) override {
        taskInfos.push_back(*info);
        return true;
    }
    void updateTaskFileInfos(const std::shared_ptr<FileTransferTaskInfoModel>&) override {
        if (onTaskFileInfos)
            onTaskFileInfos();
    }
    void transferFileProgressDetail(int64_t, const FileTransferOperationFileInfo& file,
                                    const std::optional<std::string>&, FileTransferGroupFileStatus status) override {
        details.emplace_back(file.fileInfo.rel_path(), status);
    }
    void transferProgress(int64_t, uint64_t transferred, float, float speed, double) override {
        progress.push_back({transferred, speed});
    }
    void transferCompleted(int64_t index, const std::string&, const FileTransferResultInfo&) override {
        completed.push_back(index);
    }
    void transferFailed(int64_t index, const Error& error, const FileTransferResultInfo&) override {
        failures.push_back({index, error.domain(), error.code(), error.description()});
    }
    void transferPaused(int64_t index, const FileTransferResultInfo&, bool autoPause) override {
        paused.emplace_back(index, autoPause);
    }
    void waitingTaskPaused(int64_t index, bool autoPause) override { waitingPaused.emplace_back(index, autoPause); }
    void transferFileDeleted(FileTransferType, int64_t, const std::string&) override {}
    std::optional<VexoPb_FeatureFlag> peerFeatureList() override { return flags; }

    // The requests of one member, in order.
    [[nodiscard]] std::vector<const Sent*> of(VexoPb_FileTransferFtpRequest::WhichCase which) const {
        // The pointers stay good until the next request is logged, since growing the vector may
        // move its entries. Take a new list after each step that can send.
        std::vector<const Sent*> found;
        for (const auto& entry : sent)
            if (entry.request.which_case() == which)
                found.push_back(&entry);
        return found;
    }
    void answerLast(VexoPb_FileTransferFtpRequest::WhichCase which, const VexoPb_RpcResponse& answer) {
        // Searches from the newest entry and skips settled ones, so two calls in a row answer the
        // last waiting request and then the one before it.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->request.which_case() == which && it->resolver) {
                // The resolver is copied out and cleared before it is fulfilled. Should the
                // continuation send another request, sent may grow and leave the iterator
                // dangling, so nothing touches it after this point.
                auto resolver = *it->resolver;
                it->resolver.reset();
                resolver.fulfill(answer);
                return;
            }
        // This marks the test as failed but lets it run on, so later expectations can fail as a
        // consequence of this one.
        ADD_FAILURE() << "nothing waits for an answer of that kind";
    }
    void answerFirst(VexoPb_FileTransferFtpRequest::WhichCase which, const VexoPb_RpcResponse& answer) {
        // Goes from the oldest entry, for tests where several requests of one kind wait and have
        // to be answered in the order sent.
        for (auto& entry : sent)
            if (entry.request.which_case() == which && entry.resolver) {
                auto resolver = *entry.resolver;
                entry.resolver.reset();
                resolver.fulfill(answer);
                return;
            }
        ADD_FAILURE() << "nothing waits for an answer of that kind";
    }
    void failLast(VexoPb_FileTransferFtpRequest::WhichCase which, const Error& error) {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->request.which_case() == which && it->resolver) {
                // Same order as in answerLast: clear first, then settle. Rejecting stands for a
                // request that got no answer at all, unlike an answer that carries an error code.
                auto resolver = *it->resolver;
                it->resolver.reset();
                resolver.reject(error);
                return;
            }
        ADD_FAILURE() << "nothing waits for an answer of that kind";
    }
};

// Answers of the device.
inline VexoPb_RpcResponse ftpAnswer(const std::function<void(VexoPb_FileTransferFtpResponse&)>& fill) {
    VexoPb_RpcResponse response;
    fill(*response.mutable_file_transfer_ftp_response());
    return response;
}

// A device that accepts everything: each file from the given resume point.
inline std::optional<VexoPb_RpcResponse> acceptingDevice(const VexoPb_FileTransferFtpRequest& request,
                                                         uint64_t resumePoint = 0) {
    // Meant for autoAnswer. Kinds not listed here give nullopt, which leaves the request waiting
    // in the window for the test to settle.
    switch (request.which_case()) {
    case VexoPb_FileTransferFtpRequest::kReceiveRequest:
        return ftpAnswer([](auto& r) { r.mutable_receive_response()->set_err(vexo_pb::FT_SUCCEEDED); });
    case VexoPb_FileTransferFtpRequest::kFileAsk:
        // Capturing resumePoint by reference is fine because ftpAnswer runs the lambda before it
        // returns.
        return ftpAnswer([&](auto& r) {
            r.mutable_file_confirm()->set_err(vexo_pb::FT_SUCCEEDED);
            r.mutable_file_confirm()->set_resume_point(resumePoint);
        });
    case VexoPb_FileTransferFtpRequest::kFileBlock:
        return ftpAnswer([](auto& r) { r.mutable_block_confirm()->set_err(vexo_pb::FT_SUCCEEDED); });
    case VexoPb_FileTransferFtpRequest::kComplete:
        return ftpAnswer([](auto& r) { r.mutable_result()->set_file_error(vexo_pb::FT_SUCCEEDED); });
    default:
        return std::nullopt;
    }
}

// Runs the main queue until the transfers' disk work handed over so far has answered and nothing is left to run.
inline void settle() {
    testLoop().drain();
    // Both counts must be zero in the same look: a finished disk job can queue a main task, and a
    // main task can hand over new disk work. Giving up is reported as a failure without ending the
    // test.
    EXPECT_TRUE(testLoop().runUntil([] {
        testLoop().drain();
        return FileTransferDiskQueue::outstandingWork() == 0 && testLoop().pendingTasks() == 0;
    }));
    testLoop().drain();
}

// The manual clock moved on, then settled: a timer's step may hand work to a disk queue.
inline void advanceAndSettle(double seconds) {
    testLoop().advance(seconds);
    settle();
}
