#include "Module/ControlDevice/ViewModel/ConnectStartFailure.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Platform/Reachability.h"
#include "Resources/LocalizedTable.h"

namespace {

// No reply came through the transport at all.
bool isTransportFailure(const Error& error) {
    if (!error.is(HTTPClientError::domain))
        return false;
    switch (error.code()) {
    case HTTPClientError::timedOut:
    case HTTPClientError::cannotConnect:
    case HTTPClientError::secureConnectionFailed:
    case HTTPClientError::networkConnectionLost:
    case HTTPClientError::failed:
        return true;
    default:
        return false;
    }
}

std::string codeText(int64_t code) {
    return "连接异常，错误码：" + std::to_string(code);
}

} // namespace

std::optional<std::string> ConnectStartFailure::finalRefusal(const Error& error) {
    const APIError* service = APIError::from(error);
    const std::optional<int64_t> replyCode = service ? service->code() : std::nullopt;
    const int64_t code = replyCode.value_or(0);
    if (!replyCode.has_value() || (code != 2002 && code != 2006 && code != 2007))
        return std::nullopt;
    if (service->msg())
        Log::debug("停止连接-http请求失败了，要直接出去，服务器自带文案-" + std::to_string(code) + "，" +
                   codeText(code));
    return service->msg().value_or(codeText(code));
}

std::string ConnectStartFailure::giveUpText(const Error& error) {
    std::string text = LocalizedTable::text("Error.networkNotAvailable");
    if (Reachability::isNetworkReachable() && !isTransportFailure(error))
        text = error.description();
    const APIError* service = APIError::from(error);
    const std::optional<int64_t> replyCode = service ? service->code() : std::nullopt;
    if (replyCode.has_value()) {
        const int64_t code = replyCode.value_or(0);
        text = codeText(code);
        if ((code == 2001 || code == 2003) && service->msg())
            text = *service->msg();
        Log::debug("停止连接-http请求超过五次了，有指定的文案，" + std::to_string(code) + "，" + text);
    }
    return text;
}

ConnectStartFailure::Decision ConnectStartFailure::next(const Error& error, int retryTime, int maxRetry) {
    if (auto refusal = finalRefusal(error))
        return {Next::refused, std::move(*refusal)};
    if (retryTime <= maxRetry - 1 && NetworkMonitor::shared().isConnected())
        return {Next::rebuild, {}};
    return {Next::givenUp, giveUpText(error)};
}
