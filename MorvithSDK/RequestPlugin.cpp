/*
 * Implements the time-out and logging steps of an upload. The logger builds its text from copies,
 * so masking changes what is printed and not what is sent. A body is first tried as JSON and
 * masked member by member; other UTF-8 text goes through the pattern-based masking that also
 * serves addresses, header values and error descriptions.
 */
#include "MorvithSDK/RequestPlugin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <regex>
#include <string>
#include <string_view>

namespace Morvith {

namespace {

constexpr std::string_view kMask = "******";

std::string lowered(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Field names whose values are credentials: tokens of any kind, passwords, secrets, and the sign-in, verification
// and device codes ("code", "smsCode", "auth_code").
bool isSecretName(std::string_view name) {
    // Lower-casing makes the match independent of case. The words may stand anywhere in the name,
    // but "code" must end it: "statusCode" is masked too, "codeName" is not.
    const std::string key = lowered(name);
    for (const std::string_view word : {"token", "password", "passwd", "pwd", "secret", "authorization", "cookie"})
        if (key.find(word) != std::string::npos)
            return true;
    return key.ends_with("code");
}

bool isUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xE2 shifted right by 4 is 0xE, so 3
        // bytes. A stray continuation byte such as 0x80 fits no case and gives 0, which rejects
        // the text.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        i += length;
    }
    return true;
}

// Masks `name=value`, `name: value` and `"name":"value"` pairs in free text (form bodies, query strings, text that
// is not JSON), and any credential after an authorization scheme wherever it stands.
std::string maskedText(const std::string& text) {
    // The groups hold the opening quote, the name and the separator, and are written back; only
    // the value is replaced, up to the next delimiter. "access_token=abc&x=1" becomes
    // "access_token=******&x=1".
    static const std::regex pair(
        R"re(("?)([A-Za-z0-9_\-.]*(?:token|password|passwd|pwd|secret|authorization|cookie|code))("?\s*[:=]\s*"?)([^"&\s,;}]+))re",
        std::regex::icase);
    static const std::regex scheme(R"re(\b((?:bearer|basic|digest|token)\s+)[^"&\s,;}]+)re", std::regex::icase);
    // The scheme goes first: a pair would otherwise take "Bearer" for the value and leave the credential after it.
    const std::string result = std::regex_replace(text, scheme, "$1" + std::string(kMask));
    return std::regex_replace(result, pair, "$1$2$3" + std::string(kMask));
}

void maskJson(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator) {
    if (value.IsObject()) {
        for (auto& member : value.GetObject()) {
            // The value is replaced whatever its type, so an object or array under such a name
            // disappears as a whole and is not descended into.
            if (isSecretName(std::string_view(member.name.GetString(), member.name.GetStringLength())))
                member.value.SetString(kMask.data(), static_cast<rapidjson::SizeType>(kMask.size()), allocator);
            else
                maskJson(member.value, allocator);
        }
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray())
            maskJson(element, allocator);
    } else if (value.IsString()) {
        // Strings under ordinary names may themselves hold a query string or a header. The
        // allocator makes the document copy the result, which is needed because the local string
        // ends with this block.
        const std::string masked = maskedText(std::string(value.GetString(), value.GetStringLength()));
        value.SetString(masked.c_str(), static_cast<rapidjson::SizeType>(masked.size()), allocator);
    }
}

void write(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    // Flushed each time, so the text does not sit in the stdio buffer if the process dies.
    std::fflush(stdout);
}

} // namespace

Request RequestTimeoutPlugin::prepare(Request request, const MorvithRequestAPI&) const {
    request.timeout = kTimeout;
    return request;
}

std::string NetworkLoggerPlugin::loggedBody(const std::string& body) {
    if (body.empty())
        return {};
    rapidjson::Document document;
    document.Parse(body.c_str(), body.size());
    // Parsing covers the whole body, so JSON followed by other text counts as an error and is
    // treated as plain text below.
    if (!document.HasParseError()) {
        maskJson(document, document.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }
    // Binary bodies are logged as empty.
    if (!isUtf8(body))
        return {};
    return maskedText(body);
}

std::string NetworkLoggerPlugin::requestLog(const Request& request) {
    std::string text = "Request: " + request.method + " " + maskedText(request.url) + "\n";
    text += "Request Headers: {";
    bool first = true;
    for (const auto& [field, value] : request.headers) {
        text += (first ? " \"" : ", \"") + field + "\": \"" +
                (isSecretName(field) ? std::string(kMask) : maskedText(value)) + "\"";
        first = false;
    }
    // "first" is still true when there were no header fields, which gives "{}" without inner
    // spaces.
    text += first ? "}\n" : " }\n";
    text += "Request Body: " + loggedBody(request.body) + "\n";
    return text;
}

std::string NetworkLoggerPlugin::responseLog(const TransportResult& result) {
    if (const auto* response = std::get_if<Response>(&result))
        return "Response: status " + std::to_string(response->statusCode) +
               "\nResponse Body: " + loggedBody(response->body) + "\n";
    // The variant has just two alternatives, so this is the Error. Its description is masked
    // because it can quote an address.
    return "Response: failed, " + maskedText(std::get<Error>(result).description()) + "\n";
}

Request NetworkLoggerPlugin::prepare(Request request, const MorvithRequestAPI&) const {
    write(requestLog(request));
    return request;
}

void NetworkLoggerPlugin::didReceive(const TransportResult& result, const MorvithRequestAPI&) const {
    write(responseLog(result));
}

} // namespace Morvith
