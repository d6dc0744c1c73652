#pragma once

#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIProvider.h"
#include "Common/Tools/JsonCodable.h"
#include "Platform/Promise.h"

#include <optional>
#include <string>
#include <string_view>

namespace api_detail {

// A refusal made before anything is sent: a path argument that is no segment, or a download.
[[nodiscard]] std::optional<Error> refusal(const API& target);
// The reply when it got through the envelope check; every failure on the way has been logged.
[[nodiscard]] Result<HTTPResponse> checkedReply(const HTTPClient::Result& result, const API& target);
// "API-error:" + path + "--" + description, at error level.
void logFailure(const API& target, const Error& error);

} // namespace api_detail

// Sends the request of the case and settles the promise on the main queue (or the named one): fulfilled with
// the reply decoded as T, or rejected with the transport's failure, the envelope's decoding error, the APIError
// of a non-zero code, or the decoding error of T. Every rejection logs one "API-error:" line. No retry.
template <class T> [[nodiscard]] Promise<T> makeAPIRequest(const API& target, DispatchQueue* callbackQueue = nullptr) {
    // Named copies, not structured bindings: lambdas capture them on every compiler.
    auto pending = Promise<T>::pending();
    Promise<T> promise = pending.first;
    Resolver<T> resolver = pending.second;
    if (auto refused = api_detail::refusal(target)) {
        api_detail::logFailure(target, *refused);
        resolver.reject(*refused);
        return promise;
    }
    APIProvider::shared().request(target, callbackQueue ? *callbackQueue : DispatchQueue::main(),
                                  [resolver, target](const HTTPClient::Result& result) {
                                      auto reply = api_detail::checkedReply(result, target);
                                      if (!reply) {
                                          resolver.reject(reply.error());
                                          return;
                                      }
                                      auto decoded = json::decode<T>(reply->body);
                                      if (!decoded) {
                                          api_detail::logFailure(target, decoded.error());
                                          resolver.reject(decoded.error());
                                          return;
                                      }
                                      resolver.fulfill(std::move(decoded).value());
                                  });
    return promise;
}
