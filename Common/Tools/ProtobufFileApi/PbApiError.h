#pragma once

#include "Platform/Error.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <string_view>

// Why a call ended without an answer. Each carries the request as it was sent, its id included.
class PbApiError final {
public:
    static constexpr std::string_view domain = "PbApiError";

    enum class Case {
        // No answer within the time-out.
        requestTimeout,
        // The peer lacks the feature, or its levels have not arrived yet.
        nonsupportFeature,
        // The peer's level is below the one the caller needs.
        noncompatibilityFeature,
        // The send failed and the caller asked to withdraw the call then; the code is the send result.
        sendFailed,
    };

    static PbApiError requestTimeout(VexoPb_RpcRequest request) { return {Case::requestTimeout, std::move(request)}; }
    static PbApiError nonsupportFeature(VexoPb_RpcRequest request) {
        return {Case::nonsupportFeature, std::move(request)};
    }
    static PbApiError noncompatibilityFeature(VexoPb_RpcRequest request) {
        return {Case::noncompatibilityFeature, std::move(request)};
    }
    static PbApiError sendFailed(VexoPb_RpcRequest request, int32_t sendResult) {
        return {Case::sendFailed, std::move(request), sendResult};
    }
    // The PbApiError an Error carries, if it is one.
    [[nodiscard]] static const PbApiError* from(const Error& error);

    [[nodiscard]] Case kind() const { return kind_; }
    [[nodiscard]] const VexoPb_RpcRequest& request() const { return request_; }
    // 9998, 9999 and 10000; a failed send gives its send result.
    [[nodiscard]] int32_t errorCode() const;
    [[nodiscard]] Error toError() const;

private:
    PbApiError(Case kind, VexoPb_RpcRequest request, int32_t sendResult = 0)
        : kind_(kind), request_(std::move(request)), sendResult_(sendResult) {}

    Case kind_;
    VexoPb_RpcRequest request_;
    int32_t sendResult_;
};
