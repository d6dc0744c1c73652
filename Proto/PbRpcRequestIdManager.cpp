#include "Proto/PbRpcRequestIdManager.h"

#include "Proto/VexoPb.h"

PbRpcRequestIdManager& PbRpcRequestIdManager::share() {
    static PbRpcRequestIdManager manager;
    return manager;
}

int64_t PbRpcRequestIdManager::getPbRpcRequestId() {
    std::lock_guard guard(lock_);
    return pbRpcRequestId_++;
}

int64_t PbRpcRequestIdManager::stampRequest(VexoPb_RpcRequest& request) {
    const int64_t id = getPbRpcRequestId();
    request.mutable_request_header()->set_request_id(id);
    return id;
}
