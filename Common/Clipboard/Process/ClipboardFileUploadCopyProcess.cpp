/*
 * Sends a task's segments in a loop across two threads: sendFrom builds a segment on uploadQueue_,
 * hops to the main thread to send it, and the confirm calls sendFrom again with the next index.
 * waitingTasks_ and sending_ act as a gate that keeps a single loop running. A loop hands over
 * through startNextTask, called directly after a failed send or by way of endTask when no segment
 * is left. The hops hold the process weakly, so the chain stops once it is gone.
 */
#include "Common/Clipboard/Process/ClipboardFileUploadCopyProcess.h"

#include "Common/Clipboard/Model/ClipboardFileUploadCopyModel.h"
#include "Common/Clipboard/Process/ClipboardFileRpc.h"
#include "Common/Log/Log.h"
#include "Platform/ProgramExit.h"

ClipboardFileUploadCopyProcess::ClipboardFileUploadCopyProcess(
    std::weak_ptr<ClipboardDelegate> managerDelegate, std::weak_ptr<ClipboardFileUploadCopyModel> fileUploadModel)
    : managerDelegate_(std::move(managerDelegate)), fileUploadModel_(std::move(fileUploadModel)) {}

void ClipboardFileUploadCopyProcess::sendFileDescriptorSegments(
    const VexoPb_ClipboardFileDescriptorListRequest& request) {
    auto model = fileUploadModel_.lock();
    if (!model)
        return;
    // Nothing without a listed URL; the count is taken once, here.
    const auto count = model->getSegmentCount(request.task_id());
    if (!count)
        return;
    waitingTasks_.push_back({request.task_id(), *count});
    // While a loop runs, the new task is only queued; starting it here would interleave the
    // segments of two tasks.
    if (!sending_)
        startNextTask();
}

void ClipboardFileUploadCopyProcess::startNextTask() {
    // Falls back to false on an empty queue, so that the next request starts the loop itself.
    sending_ = !waitingTasks_.empty();
    if (!sending_)
        return;
    const auto next = waitingTasks_.front();
    waitingTasks_.pop_front();
    sendFrom(next.taskID, 0, next.count);
}

// Static and given the weak reference, so the worker can post it without locking the process: a
// strong reference taken there could become the last one and destroy the process off the main
// thread.
void ClipboardFileUploadCopyProcess::endTask(const std::weak_ptr<ClipboardFileUploadCopyProcess>& weak) {
    if (auto self = weak.lock())
        self->startNextTask();
}

void ClipboardFileUploadCopyProcess::sendFrom(uint32_t taskID, uint32_t index, uint32_t count) {
    std::weak_ptr<ClipboardFileUploadCopyProcess> weak = weak_from_this();
    std::weak_ptr<ClipboardFileUploadCopyModel> weakModel = fileUploadModel_;
    // 1,500 files' details are a stat each: a slow disk or a network folder would stall the window. While they are
    // read, only the task's list is held: the window may close and its session go meanwhile.
    uploadQueue_.async([weak, weakModel, taskID, index, count]() mutable {
        std::optional<VexoPb_ClipboardFileDescriptorSegment> segment;
        // A segment that cannot be built any more (the peer cancelled meanwhile) is passed over.
        for (; index < count && !segment; ++index) {
            std::optional<std::shared_ptr<ClipboardTaskFileUlrData>> task;
            {
                auto model = weakModel.lock();
                // Leaves segment empty, so the task ends through endTask below.
                if (!model)
                    break;
                if (!weak.expired())
                    task = model->allTaskUrls.get(taskID);
                // The window may have dropped the model meanwhile: its last reference goes on the main thread,
                // where the model lives, never on this worker.
                DispatchQueue::main().async([model = std::move(model)] {});
            }
            if (weak.expired())
                return;
            if (task && *task)
                segment = ClipboardFileUploadCopyModel::fileDescriptorSegment(taskID, index, **task);
        }
        // Without a pass the program has begun to end, and nothing more is posted to the main
        // queue.
        const auto pass = ProgramExit::enter();
        if (!pass)
            return;
        if (!segment) {
            DispatchQueue::main().async([weak] { endTask(weak); });
            return;
        }
        // index is already one past the segment sent, because the loop increments before it tests
        // segment: built at 0, it arrives here as 1, where the confirm resumes.
        DispatchQueue::main().async([weak, segment = std::move(*segment), taskID, index, count] {
            auto self = weak.lock();
            if (!self)
                return;
            self->singleFileDescriptorSegment(segment).observe(
                [weak, taskID, index,
                 count](const Promise<VexoPb_ClipboardFileDescriptorSegmentConfirm>::Result& result) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    if (result.index() == 1) {
                        // The rest of this task's segments are dropped, and the next waiting task
                        // gets its turn.
                        self->startNextTask();
                        return;
                    }
                    self->sendFrom(taskID, index, count);
                });
        });
    });
}

Promise<VexoPb_ClipboardFileDescriptorSegmentConfirm>
ClipboardFileUploadCopyProcess::singleFileDescriptorSegment(const VexoPb_ClipboardFileDescriptorSegment& segment) {
    using Confirm = VexoPb_ClipboardFileDescriptorSegmentConfirm;
    auto delegate = managerDelegate_.lock();
    if (!delegate)
        return Promise<Confirm>::rejected(Error("fileDescriptorSegment", 22203));
    VexoPb_RpcRequest request;
    *request.mutable_clip_request()->mutable_desc_segment() = segment;
    return clipboardFileRpc<Confirm>(
        *delegate, request, "fileDescriptorSegment",
        [](const VexoPb_ClipboardResponse& response) {
            return response.has_desc_segment_confirm() ? std::optional<Confirm>(response.desc_segment_confirm())
                                                       : std::nullopt;
        },
        [](const Confirm& confirm) { return int(confirm.err()); }, "粘贴板-发起DescriptorSegment",
        [](const Confirm& confirm) {
            return "任务id:" + std::to_string(confirm.task_id()) + "-页的总数:" + std::to_string(confirm.segment_id());
        });
}
