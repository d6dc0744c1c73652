#pragma once

#include "Common/Clipboard/Operation/ClipboardOperationTaskData.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskResult.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

// The receiving half of the rich exchange: a peer's format list becomes one receive task per rich format, tied
// together by an association id, and the results of those tasks are collected until the copy is complete.
class ClipboardReceiveCopyModel final {
public:
    using Task = std::shared_ptr<ClipboardOperationTaskData>;

    // File formats and unrecognised entries are skipped; no task stores no count.
    [[nodiscard]] std::vector<Task>
    handleReceiveRichTextListRequest(const google::protobuf::RepeatedPtrField<VexoPb_ClipboardFormat>& formats);
    // Collects the result of one task, failed or not, and gives every result of its copy, in arrival order, once
    // each of the copy's tasks has reported; the copy then leaves the model. One atomic step: any thread.
    [[nodiscard]] std::optional<std::vector<ClipboardOperationTaskResult>>
    handleReceiveData(const ClipboardOperationTaskResult& result);
    [[nodiscard]] uint32_t getClipboardTaskIndex();

    // Copies still waiting for results.
    [[nodiscard]] size_t openCopies() const;

private:
    mutable std::mutex mutex_;
    std::set<uint32_t> clipboardIndexSet_;
    std::vector<ClipboardOperationTaskResult> currentReceiveResultList_;
    std::map<uint32_t, size_t> currentReceiveCopyTaskCount_;
};
