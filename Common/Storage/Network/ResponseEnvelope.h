#pragma once

#include "Common/Storage/Network/HTTPResponse.h"
#include "Platform/Result.h"

// The reply unchanged when its envelope says success. A body that is not a JSON object with an integer "code" and
// a text "msg" gives the decoding error; a non-zero code gives the APIError of the code, carrying the reply. The
// HTTP status is not looked at.
[[nodiscard]] Result<HTTPResponse> checkResponseEnvelope(const HTTPResponse& response);
