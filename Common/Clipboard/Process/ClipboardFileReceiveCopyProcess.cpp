/*
 * Builds a descriptor list request from the receive model and sends it through clipboardFileRpc,
 * which checks the answer and settles the returned promise. Model and delegate are held weakly, so
 * a call made after either is gone is rejected at once. The functions handed over pick the
 * answer's case, read its result flag and word the success log.
 */
#include "Common/Clipboard/Process/ClipboardFileReceiveCopyProcess.h"

#include "Common/Clipboard/Model/ClipboardFileReceiveCopyModel.h"
#include "Common/Clipboard/Process/ClipboardFileRpc.h"
#include "Common/Log/Log.h"

namespace {

constexpr char kDomain[] = "fileDescriptorList";

} // namespace

ClipboardFileReceiveCopyProcess::ClipboardFileReceiveCopyProcess(
    std::weak_ptr<ClipboardDelegate> managerDelegate, std::weak_ptr<ClipboardFileReceiveCopyModel> fileReceiveModel)
    : managerDelegate_(std::move(managerDelegate)), fileReceiveModel_(std::move(fileReceiveModel)) {}

Promise<VexoPb_ClipboardFileDescriptorListResponse> ClipboardFileReceiveCopyProcess::sendFileDescriptorListRequest() {
    using Response = VexoPb_ClipboardFileDescriptorListResponse;
    auto model = fileReceiveModel_.lock();
    auto delegate = managerDelegate_.lock();
    // Tested before the model creates the request, so a missing delegate uses up no task id.
    if (!model || !delegate)
        return Promise<Response>::rejected(Error(kDomain, 22203));
    VexoPb_RpcRequest request;
    *request.mutable_clip_request()->mutable_file_desc_list_request() = model->createFileDescriptorListRequest();
    Log::verbose("粘贴板-请求文件属性信息-创建任务-taskID:" +
                 std::to_string(request.clip_request().file_desc_list_request().task_id()));
    return clipboardFileRpc<Response>(
        *delegate, request, kDomain,
        [](const VexoPb_ClipboardResponse& response) {
            // Any other kind of answer gives nullopt, which clipboardFileRpc turns into a 100001
            // rejection.
            return response.has_file_desc_list_response() ? std::optional<Response>(response.file_desc_list_response())
                                                          : std::nullopt;
        },
        [](const Response& response) { return int(response.err()); }, "粘贴板-发起FileDescriptorListRequest",
        [](const Response& response) {
            return "任务id:" + std::to_string(response.task_id()) +
                   "-页的总数:" + std::to_string(response.segment_count());
        });
}
