#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

// The signed-in account with the access token later requests carry.
struct LoginResponse {
    std::string userId;
    std::string nickname;
    std::string token;
    std::int64_t memberExpiredAt = 0;
    std::optional<std::string> email;
    std::optional<std::string> familyName;
    std::optional<std::string> givenName;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("user_id", &LoginResponse::userId),
                          json::field("nickname", &LoginResponse::nickname),
                          json::field("token", &LoginResponse::token),
                          json::field("member_expired_at", &LoginResponse::memberExpiredAt),
                          json::field("email", &LoginResponse::email),
                          json::field("family_name", &LoginResponse::familyName),
                          json::field("given_name", &LoginResponse::givenName)};
    }
};
