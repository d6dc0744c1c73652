#pragma once

#include "Proto/VexoPb.h"

#include <optional>

// Which answer case belongs to which request case, and the readers of the capture-setting answer.
class RpcPairing final {
public:
    // Never derived from the case number: the answer to request case 7 is case 3, to case 14 case 10. Requests
    // without an answer of their own (cases 3 to 6) give WHICH_NOT_SET.
    [[nodiscard]] static VexoPb_RpcResponse::WhichCase answerCase(VexoPb_RpcRequest::WhichCase request);

    // An answer to this program's clipboard or file-transfer request carries no header of ours to keep.
    [[nodiscard]] static VexoPb_RpcResponse clipboardAnswer(VexoPb_ClipboardResponse answer);
    [[nodiscard]] static VexoPb_RpcResponse fileTransferAnswer(VexoPb_FileTransferFtpResponse answer);
    [[nodiscard]] static VexoPb_Message envelope(VexoPb_RpcRequest request);
    [[nodiscard]] static VexoPb_Message envelope(VexoPb_RpcResponse response);

    // The sub-code of a capture-setting answer entry: the integer member "error_code" of its error_detail JSON
    // object. Absent when the text is no JSON object or lacks an integer member of that name.
    [[nodiscard]] static std::optional<int> errorDetailSubCode(const VexoPb_Error& entry);
};
