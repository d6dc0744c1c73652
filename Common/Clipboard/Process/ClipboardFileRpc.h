#pragma once

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Clipboard/Operation/ClipboardErrorText.h"
#include "Common/Log/Log.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <functional>
#include <optional>
#include <string>

// A clipboard request of the file exchange on the text channel, whose answer must be one case of
// ClipboardResponse with CB_SUCCEEDED: 100001 for another kind of answer, 100002 for a failure flag, the RPC
// layer's code for a failed call; all under `domain`. Each end is logged under `logName`, a success with what
// `described` says of the answer.
template <class Answer>
Promise<Answer> clipboardFileRpc(ClipboardDelegate& delegate, const VexoPb_RpcRequest& request, const char* domain,
                                 std::function<std::optional<Answer>(const VexoPb_ClipboardResponse&)> pick,
                                 std::function<int(const Answer&)> err, std::string logName,
                                 std::function<std::string(const Answer&)> described) {
    auto [promise, resolver] = Promise<Answer>::pending();
    delegate.sendClipboardRpc(request, SentProtoBufMessageChannel::text, [](int) {})
        .observe([resolver, domain, pick, err, logName, described](const Promise<VexoPb_RpcResponse>::Result& result) {
            if (result.index() == 1) {
                Log::verbose(logName + "-报错-其他问题-" +
                             clipboardErrorText(Error(domain, std::get<1>(result).code())));
                resolver.reject(Error(domain, std::get<1>(result).code(), std::get<1>(result).description()));
                return;
            }
            const auto& response = std::get<0>(result);
            const auto answer = response.has_clip_response() ? pick(response.clip_response()) : std::nullopt;
            if (!answer) {
                Log::verbose(logName + "-报错-返回类型不对");
                resolver.reject(Error(domain, 100001));
                return;
            }
            if (err(*answer) != vexo_pb::CB_SUCCEEDED) {
                Log::verbose(logName + "-报错-不是返回成功的标志");
                resolver.reject(Error(domain, 100002));
                return;
            }
            Log::verbose(logName + "-成功-" + described(*answer));
            resolver.fulfill(*answer);
        });
    return promise;
}
