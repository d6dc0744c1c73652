#pragma once

#include "Common/Tools/ProtobufFileApi/PbApi.h"
#include "Common/Tools/ProtobufFileApi/PbRpcRequestConfig.h"
#include "Proto/VexoPb.h"

#include <memory>

// One call: the request as it goes on the wire and how it is to be treated.
struct PbRpcRequest {
    explicit PbRpcRequest(PbApi kind, std::shared_ptr<const PbRpcRequestConfig> requestConfig = nullptr)
        : rpcRequest(kind.takeRpcRequest()), api(std::move(kind)), config(std::move(requestConfig)) {
        if (config) {
            rpcTimeoutInterval = config->timeoutInterval;
            rpcNeedResponse = config->needResponse;
            politic = config->politic;
        }
    }

    VexoPb_RpcRequest rpcRequest;
    PbRpcRequestPolitic politic = PbRpcRequestPolitic::normal;
    double rpcTimeoutInterval = 30;
    bool rpcNeedResponse = true;
    PbApi api;
    std::shared_ptr<const PbRpcRequestConfig> config;
};
