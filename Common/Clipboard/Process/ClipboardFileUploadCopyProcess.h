#pragma once

#include "Platform/DispatchQueue.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <deque>
#include <memory>

class ClipboardDelegate;
class ClipboardFileUploadCopyModel;

// Publishes the descriptor list of a local file copy to the peer, segment after segment, each only once the one
// before was confirmed; the first failure ends the task's publishing. Each segment's file details are read on the
// upload queue and the segment is sent from the main thread, where the confirms arrive. Segments of all tasks leave
// one at a time: a task asked for meanwhile waits until the running one ends, fails or has nothing left to send.
class ClipboardFileUploadCopyProcess final : public std::enable_shared_from_this<ClipboardFileUploadCopyProcess> {
public:
    ClipboardFileUploadCopyProcess(std::weak_ptr<ClipboardDelegate> managerDelegate,
                                   std::weak_ptr<ClipboardFileUploadCopyModel> fileUploadModel);

    void sendFileDescriptorSegments(const VexoPb_ClipboardFileDescriptorListRequest& request);
    [[nodiscard]] Promise<VexoPb_ClipboardFileDescriptorSegmentConfirm>
    singleFileDescriptorSegment(const VexoPb_ClipboardFileDescriptorSegment& segment);

private:
    struct WaitingTask {
        uint32_t taskID;
        uint32_t count;
    };
    void startNextTask();
    void sendFrom(uint32_t taskID, uint32_t index, uint32_t count);
    static void endTask(const std::weak_ptr<ClipboardFileUploadCopyProcess>& weak);

    std::weak_ptr<ClipboardDelegate> managerDelegate_;
    std::weak_ptr<ClipboardFileUploadCopyModel> fileUploadModel_;
    // Main thread only.
    std::deque<WaitingTask> waitingTasks_;
    bool sending_ = false;
    // Left, not drained, when the process goes: closing the window never waits for a stat in a hung mount.
    DispatchQueue uploadQueue_{"com.vexo.clipboard.file.upload.process", DispatchQueue::Attributes::serial,
                               DispatchQueue::Ending::leave};
};
