#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDelegate.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferGrouInfo.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferType.h"
#include "Platform/OperationQueue.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class FileTransferOperation;

// The tasks of one direction of one window: waiting ones in the order they came, at most maxTransferCount running
// as operations, pause and cancel by id or all at once, and the peer's requests handed to the running downloads.
// All its work runs on the main queue; the entry points other than addTask only queue it there.
class FileTransferTaskQueueManager final : public std::enable_shared_from_this<FileTransferTaskQueueManager> {
public:
    [[nodiscard]] static std::shared_ptr<FileTransferTaskQueueManager>
    make(FileTransferType transferType, std::weak_ptr<FileTransferDelegate> delegate,
         std::optional<int64_t> maxTransferCount, bool forceTwo = false);

    // Tasks on their way here (a name check, a conflict question, a look at a partial file): a pause or cancel given
    // meanwhile is kept and decides what addTask does with them. Adding an id again keeps what was decided.
    void expectTasks(const std::vector<int64_t>& taskIds);
    // An expected task that will not come; true when no pause or cancel was given for it.
    bool dropExpectedTask(int64_t taskId);
    // No pause or cancel withdrew it (true too for a task never expected).
    [[nodiscard]] bool isWanted(int64_t taskId) const;
    void addTask(const FileTransferGrouInfo& task);
    void cancelAllTask();
    void pauseAllTask(bool autoPause);
    void cancelTask(int64_t taskId);
    void pauseTask(int64_t taskId, bool autoPause);
    void handlePeerRequest(const VexoPb_FileTransferFtpRequest& request);

    [[nodiscard]] std::vector<int64_t> waitingTaskIds() const { return waittingTaskArray_; }
    [[nodiscard]] std::vector<std::shared_ptr<FileTransferOperation>> operations() const;
    [[nodiscard]] int64_t maxTransferCount() const { return maxTransferCount_; }

private:
    void deliverPeerRequest(const VexoPb_FileTransferFtpRequest& request);
    FileTransferTaskQueueManager(FileTransferType transferType, std::weak_ptr<FileTransferDelegate> delegate,
                                 int64_t maxTransferCount);
    void executeWaitingTasks();
    void addTaskToExecutionQueue(const FileTransferGrouInfo& task);
    [[nodiscard]] size_t unfinishedCount() const;
    void reportWaitingPaused(int64_t taskId, bool autoPause);

    std::weak_ptr<FileTransferDelegate> delegate_;
    std::map<int64_t, FileTransferGrouInfo> waittingTaskDict_;
    std::vector<int64_t> waittingTaskArray_;
    // Expected tasks, each with whether a pause or cancel withdrew it.
    std::map<int64_t, bool> expectedTasks_;
    int64_t maxTransferCount_;
    OperationQueue executionQueue_;
    FileTransferType transferType_;
};
