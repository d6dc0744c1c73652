#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDelegate.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferGrouInfo.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferResultInfo.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferTaskInfoModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferType.h"
#include "Platform/Operation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One run of one transfer task on an operation queue: the task's description and counters, the wire task id, the
// progress report and the four ways a run ends (finish, cancel, pause, safe finish), each taking effect once.
// Everything of a run happens on the main queue, so a finish is never raced; an upload's preparation works on
// copies elsewhere and hands its result back there.
class FileTransferOperation : public Operation {
public:
    static constexpr int kCancelledSlow = -2102;
    static constexpr int kInterrupted = -2103;
    static constexpr int kRequestFailed = -2104;
    static constexpr int kStopped = -2106;
    // A single-file upload whose name holds a backslash, which the device would read as a path: refused before
    // anything is sent.
    static constexpr int kNameNotAllowed = -2107;
    // A download whose bytes all arrived but whose file could not take a name: its temporary file is kept.
    static constexpr int kNameNotMade = -2108;
    // A download into a folder this user cannot write.
    static constexpr int kFolderNotWritable = -2109;
    // An upload that met a file it cannot read; the failure names the file.
    static constexpr int kUnreadableFile = -2110;
    // An upload holding files whose names are no valid text: the others are sent, the failure names these.
    static constexpr int kNameNotText = -2111;
    // An upload holding files whose names hold a character the device refuses: the others are sent, the failure
    // names these with their characters (a second line, when there are some, names those that are no valid text).
    static constexpr int kNameRefused = -2112;

    explicit FileTransferOperation(FileTransferGrouInfo groupInfo);
    ~FileTransferOperation() override;

    std::weak_ptr<FileTransferDelegate> delegate;

    [[nodiscard]] const FileTransferGrouInfo& groupInfo() const { return groupInfo_; }
    [[nodiscard]] std::shared_ptr<FileTransferTaskInfoModel> taskInfo();
    [[nodiscard]] int64_t transferIndex() const { return transferIndex_; }
    [[nodiscard]] const std::string& transferUrl() const { return transferUrl_; }
    [[nodiscard]] int32_t taskId() const { return taskId_; }
    [[nodiscard]] bool isStop() const { return isStop_; }
    [[nodiscard]] bool isSetFinish() const { return isSetFinish_; }
    [[nodiscard]] FileTransferType operationType() const { return operationType_; }
    // -2106 after a stop for good, -2103 after an interruption.
    [[nodiscard]] int cancelCode() const { return isStop_ ? kStopped : kInterrupted; }

    // The window's cancel: reported as "UserStop" -2102 (slow) or -2106, the peer told FT_CANCELED.
    void cancelTransfer(bool slow);
    // The peer told FT_PAUSED; the partial result stays.
    void pauseTransfer(bool autoPause);
    // Ends the run from any step; later calls do nothing.
    void safeFinishOperation(bool result, const std::string& reason);

    [[nodiscard]] FileTransferResultInfo operationInfo() const;
    void updateProgress();
    [[nodiscard]] bool isSpeedyMode() const;

    // A wire task id that no live operation holds.
    [[nodiscard]] static int32_t drawTaskId();

protected:
    // The run proper; the start sequence has just made a new wire task id.
    virtual void startTransfer() = 0;
    // true keeps the partial result.
    virtual void finish(bool keep);
    void canceled(bool interrupted);
    void taskCompleteRequest(vexo_pb::FileTransferError type);
    [[nodiscard]] std::shared_ptr<FileTransferDelegate> liveDelegate() const { return delegate.lock(); }
    // The delegate's request, or a failure at once when there is no delegate.
    [[nodiscard]] Promise<VexoPb_RpcResponse>
    sendRequest(VexoPb_FileTransferFtpRequest request, std::optional<SentProtoBufMessageChannel> channel = std::nullopt,
                std::function<void(int)> channelResult = nullptr);
    void reportFailure(const Error& error);

    FileTransferGrouInfo groupInfo_;
    std::shared_ptr<FileTransferTaskInfoModel> taskInfo_;
    FileTransferFileConflictHandle conflictStrategy = FileTransferFileConflictHandle::none;
    std::optional<std::string> currentTransferUrl;
    int64_t currentTransferFileIndex = 0;
    double transferStartTime;
    uint64_t currentTransferFileOffset = 0;
    std::vector<FileTransferOperationFileInfo> files;
    std::string folderName;
    // Links of the task's folder that the walk did not follow.
    std::vector<std::string> leftOut;
    uint64_t totalBytes = 0;
    uint64_t transferredBytes = 0;
    FileTransferType operationType_ = FileTransferType::upload;

private:
    void main() final;
    void releaseTaskId();

    std::string transferUrl_;
    int64_t transferIndex_;
    int32_t taskId_;
    bool isStop_ = false;
    bool isSetFinish_ = false;
    bool holdsTaskId_ = false;
};
