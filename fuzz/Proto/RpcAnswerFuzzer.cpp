// Answers from the peer matched against waiting requests and judged as file-transfer answers.
#include "Proto/FileTransferAnswers.h"
#include "Proto/PbCodec.h"
#include "Proto/RpcAnswerMatcher.h"
#include "Proto/RpcPairing.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte says how many requests wait: ids 0 to n-1.
    const int waiting = data[0] % 16;
    // The empty input has already returned, so size - 1 cannot wrap; a single byte leaves an empty
    // message to decode.
    auto envelope =
        PbCodec::decode<VexoPb_Message>(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!envelope || !envelope->has_rpc_response()) {
        return 0;
    }
    const VexoPb_RpcResponse& response = envelope->rpc_response();
    // One answer is judged against each request kind from 1 to 13. Whichever kind was asked,
    // success requires that the answer really carries a file-transfer response.
    for (int request = 1; request <= 13; ++request) {
        const auto judgement =
            FileTransferAnswers::judge(response, static_cast<VexoPb_FileTransferFtpRequest::WhichCase>(request));
        if (judgement.succeeded()) {
            FUZZ_CHECK(response.has_file_transfer_ftp_response());
        }
    }
    if (response.has_capture_setting()) {
        for (const auto& entry : response.capture_setting().errors()) {
            (void)RpcPairing::errorDetailSubCode(entry);
        }
    }

    RpcAnswerMatcher matcher;
    int64_t completedId = -1;
    for (int id = 0; id < waiting; ++id) {
        // Each callback keeps its own id by value but writes to the shared completedId, so the
        // checks after deliver can tell which request was completed.
        matcher.expect(id, [&completedId, id](VexoPb_RpcResponse&&) { completedId = id; });
    }
    const int64_t answered = RpcAnswerMatcher::answeredRequestId(response);
    const bool delivered = matcher.deliver(VexoPb_RpcResponse(response));
    // A first byte of 18 gives 18 % 16 = 2 waiting requests, ids 0 and 1. An answer to 1 is
    // delivered, sets completedId to 1 and leaves one waiting; an answer to 5 or a negative id is
    // refused and leaves both.
    FUZZ_CHECK(delivered == (answered >= 0 && answered < waiting));
    FUZZ_CHECK(!delivered || completedId == answered);
    FUZZ_CHECK(matcher.waitingCount() == static_cast<std::size_t>(waiting - (delivered ? 1 : 0)));
    return 0;
}
