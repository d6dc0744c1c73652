#pragma once

#include "Common/Storage/Network/APIErrorData.h"
#include "Common/Storage/Network/HTTPResponse.h"
#include "Common/Tools/JsonValue.h"
#include "Platform/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The service's error codes, in declaration order; `unknown` stands for every non-zero code without a case.
enum class APIErrorCase {
    unknown,
    paraError,                 // 1001
    objectNotExit,             // 1002
    incorrectVerificationCode, // 1110
    deviceCannotConnectSelf,   // 1130
    passCodeError,             // 1131
    smsSendingError,           // 1111
    verificationCodeSend,      // 1112
    tokenWrongOrExpired,       // 1120
    appAreLatestVersion,       // 1151
    deviceNotExist,            // 2001
    deviceOffline,             // 2003
    deviceInControl,           // 2002
    controlledOldVersionA,     // 2006
    controlledOldVersionB,     // 2007
    wakeOnLanNoDevice,         // 2121
};

// A reply whose envelope carries a non-zero code. Travels as the payload of an Error of the domain "APIError"
// whose code is the service code and whose description is the service's message.
class APIError final {
public:
    static constexpr std::string_view domain = "APIError";

    // Nothing for code 0; the reply may be absent.
    [[nodiscard]] static std::optional<APIError> make(std::int64_t code, std::string message,
                                                      std::optional<HTTPResponse> response = std::nullopt);
    // The APIError an Error carries, if it is one.
    [[nodiscard]] static const APIError* from(const Error& error);
    [[nodiscard]] static std::optional<APIErrorCase> caseForCode(std::int64_t code);

    [[nodiscard]] APIErrorCase kind() const { return kind_; }
    // The code and message the case was made with.
    [[nodiscard]] std::int64_t serviceCode() const { return serviceCode_; }
    [[nodiscard]] const std::string& message() const { return message_; }
    [[nodiscard]] const std::optional<HTTPResponse>& response() const { return response_; }
    [[nodiscard]] const std::string& description() const { return message_; }

    // What the carried reply's body says, read again: nothing without a reply or when the body is not JSON.
    [[nodiscard]] std::optional<JsonValue> responseJSON() const;
    // "code" of the body when it is an object with an integral number there.
    [[nodiscard]] std::optional<std::int64_t> code() const;
    // "msg" of the body when it is text.
    [[nodiscard]] std::optional<std::string> msg() const;
    // "data" of the body when it has the form of error details.
    [[nodiscard]] std::optional<APIErrorData> data() const;
    [[nodiscard]] std::optional<int> statusCode() const;

    [[nodiscard]] Error toError() const;

private:
    APIError(APIErrorCase kind, std::int64_t code, std::string message, std::optional<HTTPResponse> response)
        : kind_(kind), serviceCode_(code), message_(std::move(message)), response_(std::move(response)) {}

    APIErrorCase kind_;
    std::int64_t serviceCode_;
    std::string message_;
    std::optional<HTTPResponse> response_;
};
