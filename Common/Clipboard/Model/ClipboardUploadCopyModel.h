#pragma once

#include "Common/Clipboard/Model/ClipboardItemData.h"
#include "Common/Clipboard/Model/ClipboardRichTextFormatMacSupportType.h"
#include "Common/Clipboard/Model/ClipboardSupportFlag.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskData.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The sending half of the rich exchange: a pasteboard change becomes upload tasks and the format list announced
// to the peer; an ask of the peer becomes the task that carries the data. Main thread only.
class ClipboardUploadCopyModel final {
public:
    using Task = std::shared_ptr<ClipboardOperationTaskData>;

    // Only the block-key rule of the data confirm depends on it.
    ClipboardSupportFlag version = ClipboardSupportFlag::RichTextFormat;

    // One task per peer format, each offered once per change, under one task id drawn for the call.
    [[nodiscard]] std::vector<Task>
    handleSendListRequestTask(const std::vector<std::vector<ClipboardItemData>>& formats);
    [[nodiscard]] static std::optional<VexoPb_ClipboardFormatListRequest>
    convertSendListRequestTaskToListRequest(const std::vector<Task>& tasks);
    [[nodiscard]] uint32_t getClipboardTaskIndex();
    // The pasteboard types that can answer an ask; nothing for a format that is no rich format.
    [[nodiscard]] static std::optional<std::vector<ClipboardRichTextFormatMacSupportType>>
    handleReceiveRichTextFormatFormatDataAskToMacType(uint32_t formatID);
    // Nothing for absent or empty data.
    [[nodiscard]] Task handleSendRichTextDataConfirm(const VexoPb_ClipboardFormatDataAsk& dataAsk,
                                                     ClipboardRichTextFormatMacSupportType macType,
                                                     std::shared_ptr<const std::string> macData);
    // "<task>_<format>_<whole seconds since 1970>" on the dispatch clock.
    [[nodiscard]] static std::string makeBlockKey(uint32_t taskID, uint32_t formatID);

    [[nodiscard]] const std::set<uint32_t>& clipboardIndexSet() const { return clipboardIndexSet_; }

private:
    std::set<uint32_t> clipboardIndexSet_;
};
