#pragma once

#include "Common/Clipboard/Model/ClipboardFileUploadCopyHelper.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskData.h"
#include "Common/Clipboard/Operation/ClipboardTaskFileUlrData.h"
#include "Common/Helper/SafeDictionary.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Files copied here that the peer pastes: one flat list per task id, built on the peer's first list request and
// kept unchanged (positions are the peer's list indexes), published in segments and read in chunks. The list is
// built on a thread of its own: a copied home folder takes seconds to walk, and a folder on a hung mount for ever.
class ClipboardFileUploadCopyModel final : public std::enable_shared_from_this<ClipboardFileUploadCopyModel> {
public:
    // A bigger copy is refused rather than cut short.
    static constexpr size_t kMaxDescriptors = 100000;
    // The most one contents request may ask for.
    static constexpr uint32_t kMaxRequestedLength = 4 * 1024 * 1024;

    ClipboardFileUploadCopyModel() = default;
    // Lists still being built are answered with nothing; their walks end on their own.
    ~ClipboardFileUploadCopyModel();
    ClipboardFileUploadCopyModel(const ClipboardFileUploadCopyModel&) = delete;
    ClipboardFileUploadCopyModel& operator=(const ClipboardFileUploadCopyModel&) = delete;

    // The segment count of the task's list, settled on the main queue once the list is built; a task seen before
    // (or being built) keeps its first list. Nothing when no file is found, the copy holds too many, or a name
    // holds a backslash.
    [[nodiscard]] Promise<std::optional<uint32_t>> getAllFile(uint32_t taskID,
                                                              std::shared_ptr<const std::vector<std::string>> fileUrl);
    [[nodiscard]] std::optional<uint32_t> getSegmentCount(uint32_t taskID) const;
    // Local paths in list order.
    [[nodiscard]] std::optional<std::vector<std::string>> getTaskFileUrls(uint32_t taskID) const;
    [[nodiscard]] std::optional<std::vector<std::shared_ptr<ClipboardTaskFileUlrItemData>>>
    getTaskItems(uint32_t taskID) const;
    // Sizes, times and folder bits are read now: on the segment sender's worker, never the main thread.
    [[nodiscard]] std::optional<VexoPb_ClipboardFileDescriptorSegment> getFileDescriptorSegment(uint32_t taskID,
                                                                                                uint32_t segmentIndex);
    // The same from a task's list alone, so that a sender waiting in a slow file system holds no model. Nothing
    // once the program began to end.
    [[nodiscard]] static std::optional<VexoPb_ClipboardFileDescriptorSegment>
    fileDescriptorSegment(uint32_t taskID, uint32_t segmentIndex, const ClipboardTaskFileUlrData& task);
    // The chunk as an upload task, settled on the main queue; nothing for a request that cannot be served.
    [[nodiscard]] Promise<std::shared_ptr<const ClipboardOperationTaskData>>
    getFileContents(const VexoPb_ClipboardFileContentsRequest& request);
    // Walks of any model still on their threads, also those whose model is gone.
    [[nodiscard]] static size_t walksUnderWay();
    // Built, or being built. Main thread.
    [[nodiscard]] bool hasTask(uint32_t taskID) const;
    // Drops the task's list; a walk under way stops and stores nothing. Main thread.
    void cleanAllData(uint32_t taskID);
    // The links the walk of the task's list did not follow (outside the copied folder, looping, naming nothing),
    // each named below its copied folder; told once, then forgotten. Main thread.
    [[nodiscard]] std::vector<std::string> takeLeftOut(uint32_t taskID);
    // The files left out of the task's list because their names are not UTF-8 (the protocol's texts hold nothing
    // else), as the user reads them; told once, then forgotten. Main thread.
    [[nodiscard]] std::vector<std::string> takeNotUtf8(uint32_t taskID);
    // The name holding a character the device cannot hold (a backslash, a line break) that refused the task's
    // whole copy, as the user reads it; told once, then forgotten. Main thread.
    [[nodiscard]] std::optional<std::string> takeRefused(uint32_t taskID);

    ClipboardFileUploadCopyHelper fileHelper;
    SafeDictionary<uint32_t, std::shared_ptr<ClipboardTaskFileUlrData>> allTaskUrls;

private:
    struct Listing;
    // The URL the peer's list index names.
    [[nodiscard]] std::optional<std::string> taskFileUrl(uint32_t taskID, uint32_t listIndex) const;
    void finishListing(uint32_t taskID, const std::shared_ptr<Listing>& listing,
                       std::shared_ptr<ClipboardTaskFileUlrData> task, std::vector<std::string> leftOut,
                       std::vector<std::string> notUtf8, std::optional<std::string> refused);

    // Lists being built, by task id. Main thread.
    std::map<uint32_t, std::shared_ptr<Listing>> listings_;
    // Not yet told, by task id. Main thread.
    std::map<uint32_t, std::vector<std::string>> leftOut_;
    std::map<uint32_t, std::vector<std::string>> notUtf8_;
    std::map<uint32_t, std::string> refused_;
};
