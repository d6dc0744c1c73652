#include "Common/Storage/Network/APIRequest.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/ResponseEnvelope.h"

namespace api_detail {

std::optional<Error> refusal(const API& target) {
    if (auto invalid = target.validate())
        return invalid;
    if (target.kind() == API::Case::fileDownLoad)
        return APIRequestError::make(APIRequestError::downloadNotSupported);
    return std::nullopt;
}

Result<HTTPResponse> checkedReply(const HTTPClient::Result& result, const API& target) {
    if (const auto* failure = std::get_if<Error>(&result)) {
        logFailure(target, *failure);
        return *failure;
    }
    auto checked = checkResponseEnvelope(std::get<HTTPResponse>(result));
    if (!checked)
        logFailure(target, checked.error());
    return checked;
}

void logFailure(const API& target, const Error& error) {
    Log::error("API-error:" + target.path() + "--" + error.description());
}

} // namespace api_detail
