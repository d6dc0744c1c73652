#pragma once

#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace Quillet {

struct FeedbackUserInfo {
    std::string uid;
    std::optional<std::string> nickname;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("uid", &FeedbackUserInfo::uid),
                          json::field("nickname", &FeedbackUserInfo::nickname)};
    }
};

// What the host's feedback token carries: where the service and its pages live, whom it was issued for and until
// when it may be used.
struct FeedbackTokenInfo {
    std::string productTag;
    // Seconds since 1970.
    double timestamp = 0;
    FeedbackUserInfo userInfo;
    std::optional<bool> guest;
    std::string fbDomain;
    // Missing or not text in the token: the service's own domain.
    std::string webDomain;
    // The whole token text it was read from; never written to JSON.
    std::optional<std::string> tokenString;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("product_tag", &FeedbackTokenInfo::productTag),
                          json::field("timestamp", &FeedbackTokenInfo::timestamp),
                          json::field("user_info", &FeedbackTokenInfo::userInfo),
                          json::field("guest", &FeedbackTokenInfo::guest),
                          json::field("fb_domain", &FeedbackTokenInfo::fbDomain),
                          json::lenient("web_domain", &FeedbackTokenInfo::webDomainRead)};
    }
    static constexpr auto jsonEncodeFields() {
        return std::tuple{json::field("product_tag", &FeedbackTokenInfo::productTag),
                          json::field("timestamp", &FeedbackTokenInfo::timestamp),
                          json::field("user_info", &FeedbackTokenInfo::userInfo),
                          json::field("guest", &FeedbackTokenInfo::guest),
                          json::field("fb_domain", &FeedbackTokenInfo::fbDomain),
                          json::field("web_domain", &FeedbackTokenInfo::webDomain)};
    }
    void jsonDidDecode() { webDomain = webDomainRead ? *webDomainRead : fbDomain; }

    // The last non-empty ":"-separated part of the text is Base64 of the JSON object; nothing when any step fails.
    [[nodiscard]] static std::optional<FeedbackTokenInfo> parse(const std::optional<std::string>& tokenString);

    std::optional<std::string> webDomainRead;
};

// The last non-empty part of a ":"-separated token text, decoded from Base64; nothing when there is none.
[[nodiscard]] std::optional<std::string> tokenPayload(std::string_view token);

} // namespace Quillet
