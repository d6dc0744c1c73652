#include "Common/Storage/Network/APIError.h"

#include <array>
#include <limits>
#include <utility>

namespace {

constexpr std::array<std::pair<std::int64_t, APIErrorCase>, 15> kCodes = {{
    {1001, APIErrorCase::paraError},
    {1002, APIErrorCase::objectNotExit},
    {1110, APIErrorCase::incorrectVerificationCode},
    {1130, APIErrorCase::deviceCannotConnectSelf},
    {1131, APIErrorCase::passCodeError},
    {1111, APIErrorCase::smsSendingError},
    {1112, APIErrorCase::verificationCodeSend},
    {1120, APIErrorCase::tokenWrongOrExpired},
    {1151, APIErrorCase::appAreLatestVersion},
    {2001, APIErrorCase::deviceNotExist},
    {2003, APIErrorCase::deviceOffline},
    {2002, APIErrorCase::deviceInControl},
    {2006, APIErrorCase::controlledOldVersionA},
    {2007, APIErrorCase::controlledOldVersionB},
    {2121, APIErrorCase::wakeOnLanNoDevice},
}};

} // namespace

std::optional<APIErrorCase> APIError::caseForCode(std::int64_t code) {
    if (code == 0)
        return std::nullopt;
    for (const auto& [known, kind] : kCodes) {
        if (known == code)
            return kind;
    }
    return APIErrorCase::unknown;
}

std::optional<APIError> APIError::make(std::int64_t code, std::string message, std::optional<HTTPResponse> response) {
    auto kind = caseForCode(code);
    if (!kind)
        return std::nullopt;
    return APIError(*kind, code, std::move(message), std::move(response));
}

const APIError* APIError::from(const Error& error) {
    return error.is(domain) ? error.payload<APIError>() : nullptr;
}

std::optional<JsonValue> APIError::responseJSON() const {
    if (!response_ || response_->body.empty())
        return std::nullopt;
    auto parsed = JsonValue::parse(response_->body);
    if (!parsed)
        return std::nullopt;
    return std::move(parsed).value();
}

std::optional<std::int64_t> APIError::code() const {
    auto body = responseJSON();
    const JsonValue* value = body ? body->member("code") : nullptr;
    if (!value)
        return std::nullopt;
    if (const auto* integer = value->integer())
        return *integer;
    return std::nullopt;
}

std::optional<std::string> APIError::msg() const {
    auto body = responseJSON();
    const JsonValue* value = body ? body->member("msg") : nullptr;
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

std::optional<APIErrorData> APIError::data() const {
    if (!response_)
        return std::nullopt;
    auto document = json::Document::parse(response_->body);
    if (!document)
        return std::nullopt;
    auto member = document->root().member("data");
    if (!member)
        return std::nullopt;
    auto decoded = json::decode<APIErrorData>(*member);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded).value();
}

std::optional<int> APIError::statusCode() const {
    if (!response_)
        return std::nullopt;
    return response_->statusCode;
}

Error APIError::toError() const {
    // Service codes are small; one beyond an int is kept whole in the payload.
    constexpr auto kMax = std::numeric_limits<int>::max();
    constexpr auto kMin = std::numeric_limits<int>::min();
    const int code = serviceCode_ > kMax ? kMax : serviceCode_ < kMin ? kMin : int(serviceCode_);
    Error error{std::string(domain), code, message_};
    error.setPayload(*this);
    return error;
}
