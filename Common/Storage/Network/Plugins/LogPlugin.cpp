#include "Common/Storage/Network/Plugins/LogPlugin.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Storage/Network/BaseResponse.h"

void LogPlugin::inspectResult(const HTTPClient::Result& result, const API& endpoint) const {
    const auto* response = std::get_if<HTTPResponse>(&result);
    if (!response)
        return;
    auto envelope = json::decode<BaseResponse>(response->body);
    if (!envelope)
        return;
    auto error = APIError::make(envelope->code, envelope->message);
    if (!error || error->kind() != APIErrorCase::tokenWrongOrExpired || !APIUserSession::currentToken())
        return;
    Log::verbose("收到接口退出登录处理-" + endpoint.baseURL() + endpoint.path());
    APIUserSession::signOut();
}
