#include "Proto/RpcPairing.h"

#include <rapidjson/document.h>

VexoPb_RpcResponse::WhichCase RpcPairing::answerCase(VexoPb_RpcRequest::WhichCase request) {
    switch (request) {
    case VexoPb_RpcRequest::kCaptureSetting:
        return VexoPb_RpcResponse::kCaptureSetting;
    case VexoPb_RpcRequest::kPrivateScreenSetting:
        return VexoPb_RpcResponse::kPrivateScreenSetting;
    case VexoPb_RpcRequest::kFileTransferFtpRequest:
        return VexoPb_RpcResponse::kFileTransferFtpResponse;
    case VexoPb_RpcRequest::kClipRequest:
        return VexoPb_RpcResponse::kClipResponse;
    case VexoPb_RpcRequest::kTextChangeRequest:
        return VexoPb_RpcResponse::kTextChangeResponse;
    case VexoPb_RpcRequest::kMouseSwitchRequest:
        return VexoPb_RpcResponse::kMouseSwitchResponse;
    case VexoPb_RpcRequest::kCreateVirtualDisplayReq:
        return VexoPb_RpcResponse::kCreateVirtualDisplayRsp;
    case VexoPb_RpcRequest::kRemoveVirtualDisplayReq:
        return VexoPb_RpcResponse::kRemoveVirtualDisplayRsp;
    case VexoPb_RpcRequest::kQuitSuperScreen:
        return VexoPb_RpcResponse::kQuitSuperScreen;
    case VexoPb_RpcRequest::kSendVideoTrackReq:
        return VexoPb_RpcResponse::kSendVideoTrackRsp;
    default:
        return VexoPb_RpcResponse::WHICH_NOT_SET;
    }
}

VexoPb_RpcResponse RpcPairing::clipboardAnswer(VexoPb_ClipboardResponse answer) {
    VexoPb_RpcResponse response;
    *response.mutable_clip_response() = std::move(answer);
    return response;
}

VexoPb_RpcResponse RpcPairing::fileTransferAnswer(VexoPb_FileTransferFtpResponse answer) {
    VexoPb_RpcResponse response;
    *response.mutable_file_transfer_ftp_response() = std::move(answer);
    return response;
}

VexoPb_Message RpcPairing::envelope(VexoPb_RpcRequest request) {
    VexoPb_Message message;
    *message.mutable_rpc_request() = std::move(request);
    return message;
}

VexoPb_Message RpcPairing::envelope(VexoPb_RpcResponse response) {
    VexoPb_Message message;
    *message.mutable_rpc_response() = std::move(response);
    return message;
}

std::optional<int> RpcPairing::errorDetailSubCode(const VexoPb_Error& entry) {
    rapidjson::Document detail;
    detail.Parse(entry.error_detail().data(), entry.error_detail().size());
    if (detail.HasParseError() || !detail.IsObject()) {
        return std::nullopt;
    }
    if (!detail.HasMember("error_code") || !detail["error_code"].IsInt()) {
        return std::nullopt;
    }
    return detail["error_code"].GetInt();
}
