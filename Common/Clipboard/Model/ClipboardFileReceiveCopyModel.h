#pragma once

#include "Common/Clipboard/Model/ClipboardFileReceiveCopyHelper.h"
#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyTaskData.h"
#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyTaskProcessData.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskData.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskResult.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskWriteFileResult.h"
#include "Common/Clipboard/Operation/ClipboardTaskFileUlrData.h"
#include "Common/Helper/SafeDictionary.h"
#include "Platform/Promise.h"
#include "Proto/DescriptorSegmentCollector.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The clipboard manager as the receive model sees it. Main thread.
class ClipboardFileReceiveCopyModelDelegate {
public:
    virtual ~ClipboardFileReceiveCopyModelDelegate() = default;
    [[nodiscard]] virtual std::optional<std::string> fileReceiveDeviceId() = 0;
    virtual void fileReceiveUserDidPaste(uint32_t taskID, const std::string& folder) = 0;
    virtual void fileReceiveProgress(uint32_t taskID, const ClipboardFileReceiveCopyTaskProcessData& processData) = 0;
    virtual void fileReceiveTaskFinish(uint32_t taskID, ClipboardFileReceiveCopyState state) = 0;
    // The paste watch left folders out: a paste there would go unseen.
    virtual void fileReceiveWatchLimited() = 0;
    // The placeholder was copied into a folder the watch does not cover: the paste will not happen.
    virtual void fileReceivePasteUnwatched() = 0;
};

// The peer's file copies pasted here, one task each: the descriptor list collected from its segments, the
// placeholder offered on the pasteboard and the paste folder it was pasted into, the files written chunk by chunk,
// the progress and the end of the task. Main thread; file work runs on the helper's write queue.
class ClipboardFileReceiveCopyModel final : public ClipboardFileReceiveCopyHelperDelegate,
                                            public std::enable_shared_from_this<ClipboardFileReceiveCopyModel> {
public:
    using Record = std::shared_ptr<ClipboardFileReceiveCopyTaskData>;
    using Item = std::shared_ptr<ClipboardTaskFileUlrItemData>;
    using Tasks = std::vector<std::shared_ptr<const ClipboardOperationTaskData>>;

    // A bigger list, or one announced in more segments, is never offered.
    static constexpr size_t kMaxDescriptors = DescriptorSegmentCollector::kMaxDescriptors;

    [[nodiscard]] static std::shared_ptr<ClipboardFileReceiveCopyModel>
    make(std::shared_ptr<FileWatcher> watcher = FileWatcher::shared());
    void setDelegate(std::weak_ptr<ClipboardFileReceiveCopyModelDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- Task and list (ClipboardFileReceiveCopyModel.cpp)
    [[nodiscard]] uint32_t getClipboardTaskIndex();
    // Whether this model handed out the task id.
    [[nodiscard]] bool issued(uint32_t taskID) const { return clipboardIndexSet_.count(taskID) > 0; }
    [[nodiscard]] VexoPb_ClipboardFileDescriptorListRequest createFileDescriptorListRequest();
    [[nodiscard]] static Tasks
    handleReceiveFileListRequest(const google::protobuf::RepeatedPtrField<VexoPb_ClipboardFormat>& formats);
    [[nodiscard]] static bool isMatchFileReceiveCopy(const Tasks& taskData);
    void handleFileDescriptorListResponse(const VexoPb_ClipboardFileDescriptorListResponse& response);
    [[nodiscard]] bool
    checkIsFinishDescriptorSegmentByResponse(const VexoPb_ClipboardFileDescriptorListResponse& response);
    void handleFileDescriptorSegment(const VexoPb_ClipboardFileDescriptorSegment& request);
    [[nodiscard]] bool checkIsFinishDescriptorSegmentByRequest(const VexoPb_ClipboardFileDescriptorSegment& request);
    // The task's list was refused as too big: its data is gone and its segments are answered with a failure.
    [[nodiscard]] bool refused(uint32_t taskID) const { return refused_.count(taskID) > 0; }
    [[nodiscard]] std::optional<Tasks> getFileOperationTasks(uint32_t taskID) const;
    void cleanAllData(uint32_t taskID);
    [[nodiscard]] Record record(uint32_t taskID) const { return allTakProcessData.get(taskID).value_or(nullptr); }
    [[nodiscard]] std::optional<std::vector<Item>> items(uint32_t taskID) const;

    // ---- Placeholder and paste target (ClipboardFileReceiveCopyModel+Paste.cpp)
    [[nodiscard]] Promise<bool> prepareForPaste(uint32_t taskID);
    [[nodiscard]] std::pair<std::optional<std::vector<std::string>>, std::optional<std::vector<std::string>>>
    getUserSelectFiles(uint32_t taskID);
    void userHasPasteFile(const std::string& fileName, const std::string& filePath) override;
    void userPasteWatchLimited() override;
    void userCopiedPlaceholder(const std::string& fileName) override;
    // How long after a copier read the placeholder the watch may take to see the copy.
    static constexpr double kUnwatchedPasteBound = 2;
    // Whether a read of a placeholder waits out that bound.
    [[nodiscard]] bool awaitingPaste() const { return !awaitedPastes_.empty(); }
    [[nodiscard]] Record startReceiveTask(uint32_t taskID);
    static void SentEvent(const std::optional<std::vector<std::string>>& url,
                          const std::optional<std::vector<std::string>>& name);
    // Settles on the main queue: true when the task's bytes fit its paste folder's disk; false, with `noSpace`
    // reported, when they do not, and false when the task ended meanwhile. The disk is asked off the main thread.
    [[nodiscard]] Promise<bool> checkTaskDiskSpace(uint32_t taskID);
    void cleanEmptyFile(uint32_t taskID);

    // ---- Writing, progress and completion (ClipboardFileReceiveCopyModel+Write.cpp)
    void handleWriteFileResult(const ClipboardOperationTaskWriteFileResult& result);
    void handleReceiveData(const ClipboardOperationTaskResult& result);
    // What writing one chunk of `length` bytes gave: progress, nothing, or the end of the task for lack of space.
    void handleWrittenChunk(const ClipboardOperationTaskData& task, uint64_t length,
                            ClipboardOperationWriteFileResult written);
    // The file's result, once the writes of its chunks have been counted; then the completion check.
    void handleFileReceiveResultAfterWrites(const ClipboardOperationTaskResult& result);
    void handleFileReceiveResult(const ClipboardOperationTaskResult& result);
    void getTaskProcessData(uint32_t taskID, uint64_t dataCount, const std::string& fileName);
    void checkTaskIsNeedFinish(uint32_t taskID);
    void markTaskNoSpace(uint32_t taskID);
    // Entries whose path would leave the paste folder fail at once; true when any did.
    bool failRefusedEntries(uint32_t taskID);
    // The handle key of an entry's file.
    [[nodiscard]] static std::string fileKey(const ClipboardOperationTaskData& task);

    [[nodiscard]] ClipboardFileReceiveCopyHelper& fileHelper() { return *fileHelper_; }

    SafeDictionary<uint32_t, std::shared_ptr<ClipboardTaskFileUlrData>> allTaskFile;
    SafeDictionary<uint32_t, Record> allTakProcessData;

private:
    ClipboardFileReceiveCopyModel() = default;
    [[nodiscard]] bool completeList(uint32_t taskID);
    void refuseIfTooBig(uint32_t taskID, const DescriptorSegmentCollector& collector);
    [[nodiscard]] std::shared_ptr<ClipboardFileReceiveCopyModelDelegate> delegate() const { return delegate_.lock(); }

    std::set<uint32_t> clipboardIndexSet_;
    std::set<uint32_t> refused_;
    // Tasks whose placeholder was read and whose paste is awaited.
    std::set<uint32_t> awaitedPastes_;
    std::map<uint32_t, DescriptorSegmentCollector> collectors_;
    std::shared_ptr<ClipboardFileReceiveCopyHelper> fileHelper_;
    std::weak_ptr<ClipboardFileReceiveCopyModelDelegate> delegate_;
};
