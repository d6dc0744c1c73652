#include "Common/Storage/Network/HTTPClientError.h"

#include <string>

namespace {

std::string_view text(HTTPClientError::Code code) {
    switch (code) {
    case HTTPClientError::timedOut:
        return "The request timed out.";
    case HTTPClientError::cannotConnect:
        return "Could not connect to the server.";
    case HTTPClientError::secureConnectionFailed:
        return "A secure connection to the server could not be made.";
    case HTTPClientError::cancelled:
        return "The request was cancelled.";
    case HTTPClientError::responseTooLarge:
        return "The reply is too large.";
    case HTTPClientError::badURL:
        return "The address is not valid.";
    case HTTPClientError::networkConnectionLost:
        return "The network connection was lost.";
    case HTTPClientError::failed:
        return "The request failed.";
    case HTTPClientError::badServerResponse:
        return "The server answered with an error status.";
    case HTTPClientError::cannotWriteFile:
        return "The download could not be written to its file.";
    }
    return "The request failed.";
}

} // namespace

Error HTTPClientError::make(Code code, std::string_view detail) {
    std::string description(text(code));
    if (!detail.empty()) {
        description += " (";
        description += detail;
        description += ")";
    }
    return Error(std::string(domain), code, std::move(description));
}
