#pragma once

#include "Common/ControllerRoom/SentProtoBufMessageChannel.h"
#include "Common/Tools/ProtobufFileApi/PbRpcRequestPolitic.h"

#include <cstdint>
#include <functional>
#include <optional>

// What a caller asks of one call; the defaults suit most callers.
struct PbRpcRequestConfig {
    double timeoutInterval = 30;
    PbRpcRequestPolitic politic = PbRpcRequestPolitic::normal;
    bool needResponse = true;
    // The lowest peer level of the kind's feature at which the call is sent.
    std::optional<int32_t> needCompatibilityVersion;
    SentProtoBufMessageChannel pbMessageChannel = SentProtoBufMessageChannel::control;
    // Ends the call with its send result when the send fails.
    bool channelErrorCancelResponse = false;
    // Told the send result of the call.
    std::function<void(int)> channelResultBlock;
};
