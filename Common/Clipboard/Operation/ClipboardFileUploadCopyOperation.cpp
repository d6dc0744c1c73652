#include "Common/Clipboard/Operation/ClipboardFileUploadCopyOperation.h"

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Log/Log.h"

void ClipboardFileUploadCopyOperation::main() {
    Log::verbose("粘贴板-开始文件上传");
    const auto& task = *taskData();
    auto delegate = managerDelegate();
    VexoPb_ClipboardResponse answer;
    auto* response = answer.mutable_file_contents_response();
    response->set_task_id(task.taskId);
    ClipboardOperationTaskResult result;
    if (task.fileData) {
        Log::verbose("粘贴板-回复FileContentsResponse-成功-id:" + std::to_string(task.taskId) +
                     "-data:" + std::to_string(task.fileData->size()));
        response->set_data(*task.fileData);
        response->set_err(vexo_pb::CB_SUCCEEDED);
        result.result = ClipboardOperationResult::success;
    } else {
        Log::verbose("粘贴板-回复FileContentsResponse-报错-无效的data");
        response->set_err(vexo_pb::CB_FAILED);
        result.error = Error("fileContentsResponse", kNoDataCode);
    }
    if (delegate)
        delegate->sendClipboardMessage(answer);
    report(std::move(result));
}
