// A peer's descriptor segment as a paste takes it: whatever the names say, every entry that is not refused names a
// place below the paste folder, and the summed sizes never wrap.
#include "Common/Clipboard/Model/ClipboardFileReceiveCopyModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Proto/VexoPb.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VexoPb_ClipboardFileDescriptorSegment segment;
    if (!segment.ParseFromArray(data, int(size)))
        return 0;
    auto model = ClipboardFileReceiveCopyModel::make(nullptr);
    const uint32_t taskID = model->createFileDescriptorListRequest().task_id();
    segment.set_task_id(taskID);
    VexoPb_ClipboardFileDescriptorListResponse response;
    response.set_task_id(taskID);
    response.set_segment_count(1);
    model->handleFileDescriptorListResponse(response);
    model->handleFileDescriptorSegment(segment);
    if (!model->checkIsFinishDescriptorSegmentByResponse(response))
        return 0;
    FUZZ_CHECK(model->record(taskID)->totalDataCount >= 0);
    model->failRefusedEntries(taskID);
    const auto entries = model->items(taskID);
    for (const auto& entry : *entries) {
        const auto confined = FileTransferFileUntil::confinedPath(entry->file);
        if (!confined)
            continue;
        FUZZ_CHECK(!confined->is_absolute());
        for (const auto& part : *confined)
            FUZZ_CHECK(part != ".." && part != "." && !part.empty());
    }
    return 0;
}
