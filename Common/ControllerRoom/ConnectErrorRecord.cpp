/*
 * Keeps the type and code of the last connection error in one process-wide record. Each call to
 * record() overwrites both fields, and the first source that supplies a code settles it.
 */
#include "Common/ControllerRoom/ConnectErrorRecord.h"

#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/HTTPClientError.h"

ConnectErrorRecord& ConnectErrorRecord::shared() {
    static ConnectErrorRecord record;
    return record;
}

void ConnectErrorRecord::record(ConnectErrorType type, std::optional<int64_t> code, const std::optional<Error>& error) {
    errorType = type;
    // Cleared first, so the paths below that find no code leave kNoCode and not the code of an
    // earlier error.
    errorCode = kNoCode;
    if (code) {
        errorCode = *code;
        return;
    }
    if (!error)
        return;
    // A service error ends the search even if it has neither a reply code nor a status.
    if (const APIError* service = APIError::from(*error)) {
        if (auto replyCode = service->code())
            errorCode = *replyCode;
        else if (auto status = service->statusCode())
            errorCode = *status;
        return;
    }
    // An error of another domain changes only the type; its own code is not taken over.
    if (error->is(HTTPClientError::domain)) {
        switch (error->code()) {
        // No reply came through the transport: booked as one kind, as the service's dashboards expect.
        case HTTPClientError::timedOut:
        case HTTPClientError::cannotConnect:
        case HTTPClientError::secureConnectionFailed:
        case HTTPClientError::networkConnectionLost:
        case HTTPClientError::failed:
            errorCode = -1;
            break;
        default:
            errorCode = error->code();
            break;
        }
    }
}

void ConnectErrorRecord::reset() {
    errorType = ConnectErrorType::unknown;
    errorCode = kNoCode;
}
