#include "Common/Storage/Network/ResponseEnvelope.h"

#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/BaseResponse.h"

Result<HTTPResponse> checkResponseEnvelope(const HTTPResponse& response) {
    auto envelope = json::decode<BaseResponse>(response.body);
    if (!envelope)
        return envelope.error();
    if (auto error = APIError::make(envelope->code, envelope->message, response))
        return error->toError();
    return response;
}
