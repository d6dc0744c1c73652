#pragma once

#include "Common/Clipboard/Model/ClipboardRichTextFormatMacSupportType.h"
#include "Common/Clipboard/Operation/ClipboardOperationType.h"
#include "Common/Clipboard/Operation/ClipboardTaskFileUlrItemData.h"
#include "Proto/ClipboardProtocol.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The task of one clipboard operation. Filled on one thread before it is queued, then only read.
struct ClipboardOperationTaskData {
    // Shared by the receive tasks of one peer format list.
    uint32_t associateId = 0;
    uint32_t taskId = 0;
    ClipboardOperationType operationType = ClipboardOperationType::receiveCopy;
    std::optional<std::string> dataAskBlockKey;
    ClipboardFormatKind windowsType = ClipboardFormatKind::unknown;
    // The peer's format entry a receive task came from.
    std::optional<VexoPb_ClipboardFormat> windowsData;
    // The pasteboard type of an upload.
    ClipboardRichTextFormatMacSupportType macType = ClipboardRichTextFormatMacSupportType::unknown;
    // The pasteboard types a received format is written as.
    std::optional<std::vector<ClipboardRichTextFormatMacSupportType>> macTypeList;
    // Converted data to send, and its number of blocks.
    std::shared_ptr<const std::string> macData;
    int64_t macDataCount = 0;
    std::optional<std::string> fileData;
    std::shared_ptr<ClipboardTaskFileUlrItemData> fileDetailInfo;
    uint32_t fileDetailInfoIndex = 0;
};
