#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

// The account as LoginResponse has it, without the token.
struct UserInfoResponse {
    std::string userId;
    std::string nickname;
    std::int64_t memberExpiredAt = 0;
    std::optional<std::string> email;
    std::optional<std::string> familyName;
    std::optional<std::string> givenName;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("user_id", &UserInfoResponse::userId),
                          json::field("nickname", &UserInfoResponse::nickname),
                          json::field("member_expired_at", &UserInfoResponse::memberExpiredAt),
                          json::field("email", &UserInfoResponse::email),
                          json::field("family_name", &UserInfoResponse::familyName),
                          json::field("given_name", &UserInfoResponse::givenName)};
    }
};
