#pragma once

#include "Common/Tools/JsonCodable.h"

#include <string>
#include <tuple>

// One remembered e-mail sign-in.
struct HistoryEmail {
    std::string email;

    friend bool operator==(const HistoryEmail&, const HistoryEmail&) = default;

    static constexpr auto jsonFields() { return std::tuple{json::field("email", &HistoryEmail::email)}; }
};
