#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstdint>
#include <mutex>

// The one request-id counter of the process: every session, device and kind of connection draws from it, so ids
// are never reused while the program runs. It starts at 0 and is never reset.
class PbRpcRequestIdManager final {
public:
    [[nodiscard]] static PbRpcRequestIdManager& share();

    [[nodiscard]] int64_t getPbRpcRequestId();
    // Draws the next id and writes it into the request's header, creating the header when there is none; an
    // existing header keeps its other (unknown) fields.
    int64_t stampRequest(VexoPb_RpcRequest& request);

private:
    PbRpcRequestIdManager() = default;

    std::mutex lock_;
    int64_t pbRpcRequestId_ = 0;
};
