/*
 * Takes the JSON payload out of a feedback token and builds the token info from it, giving nothing
 * as soon as one step fails.
 */
#include "Quillet/FeedbackTokenInfo.h"

#include "Extension/Data+Encoding.h"

namespace Quillet {

std::optional<std::string> tokenPayload(std::string_view token) {
    std::string_view last;
    size_t start = 0;
    // Empty parts are skipped, so "a:b:" yields b. A text that is empty or only colons leaves no
    // part at all.
    while (start <= token.size()) {
        const size_t end = token.find(':', start);
        const auto part = token.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!part.empty())
            last = part;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (last.empty())
        return std::nullopt;
    auto bytes = base64Decoded(last, Base64Decoding::strict);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<FeedbackTokenInfo> FeedbackTokenInfo::parse(const std::optional<std::string>& tokenString) {
    if (!tokenString)
        return std::nullopt;
    auto payload = tokenPayload(*tokenString);
    if (!payload)
        return std::nullopt;
    auto info = json::decode<FeedbackTokenInfo>(*payload);
    if (!info)
        return std::nullopt;
    info->tokenString = tokenString;
    // This field only helps jsonDidDecode choose webDomain, so it is not kept in the result.
    info->webDomainRead.reset();
    return std::move(*info);
}

} // namespace Quillet
