#pragma once

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <functional>
#include <optional>

// A clipboard request of the file exchange on the text channel, whose answer must be one case of
// ClipboardResponse with CB_SUCCEEDED: 100001 for another kind of answer, 100002 for a failure flag, the RPC
// layer's code for a failed call; all under `domain`.
template <class Answer>
Promise<Answer> clipboardFileRpc(ClipboardDelegate& delegate, const VexoPb_RpcRequest& request, const char* domain,
                                 std::function<std::optional<Answer>(const VexoPb_ClipboardResponse&)> pick,
                                 std::function<int(const Answer&)> err) {
    auto [promise, resolver] = Promise<Answer>::pending();
    delegate.sendClipboardRpc(request, SentProtoBufMessageChannel::text, [](int) {})
        .observe([resolver, domain, pick, err](const Promise<VexoPb_RpcResponse>::Result& result) {
            if (result.index() == 1) {
                resolver.reject(Error(domain, std::get<1>(result).code(), std::get<1>(result).description()));
                return;
            }
            const auto& response = std::get<0>(result);
            const auto answer = response.has_clip_response() ? pick(response.clip_response()) : std::nullopt;
            if (!answer) {
                resolver.reject(Error(domain, 100001));
                return;
            }
            if (err(*answer) != vexo_pb::CB_SUCCEEDED) {
                resolver.reject(Error(domain, 100002));
                return;
            }
            resolver.fulfill(*answer);
        });
    return promise;
}
