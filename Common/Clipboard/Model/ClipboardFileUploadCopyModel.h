#pragma once

#include "Common/Clipboard/Model/ClipboardFileUploadCopyHelper.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskData.h"
#include "Common/Clipboard/Operation/ClipboardTaskFileUlrData.h"
#include "Common/Helper/SafeDictionary.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Files copied here that the peer pastes: one flat list per task id, built on the peer's first list request and
// kept unchanged (positions are the peer's list indexes), published in segments and read in chunks.
class ClipboardFileUploadCopyModel final {
public:
    // A bigger copy is refused rather than cut short.
    static constexpr size_t kMaxDescriptors = 100000;
    // The most one contents request may ask for.
    static constexpr uint32_t kMaxRequestedLength = 4 * 1024 * 1024;

    // The segment count of the task's list; a task seen before keeps its first list. Nothing when no file is found.
    [[nodiscard]] std::optional<uint32_t> getAllFile(uint32_t taskID, const std::vector<std::string>& fileUrl);
    [[nodiscard]] std::optional<uint32_t> getSegmentCount(uint32_t taskID) const;
    // Local paths in list order.
    [[nodiscard]] std::optional<std::vector<std::string>> getTaskFileUrls(uint32_t taskID) const;
    [[nodiscard]] std::optional<std::vector<std::shared_ptr<ClipboardTaskFileUlrItemData>>>
    getTaskItems(uint32_t taskID) const;
    // Sizes, times and folder bits are read now.
    [[nodiscard]] std::optional<VexoPb_ClipboardFileDescriptorSegment> getFileDescriptorSegment(uint32_t taskID,
                                                                                                uint32_t segmentIndex);
    // The chunk as an upload task, settled on the main queue; nothing for a request that cannot be served.
    [[nodiscard]] Promise<std::shared_ptr<const ClipboardOperationTaskData>>
    getFileContents(const VexoPb_ClipboardFileContentsRequest& request);
    [[nodiscard]] bool hasTask(uint32_t taskID) const { return allTaskUrls.get(taskID).has_value(); }
    void cleanAllData(uint32_t taskID) { allTaskUrls.set(taskID, std::nullopt); }

    ClipboardFileUploadCopyHelper fileHelper;
    SafeDictionary<uint32_t, std::shared_ptr<ClipboardTaskFileUlrData>> allTaskUrls;
};
