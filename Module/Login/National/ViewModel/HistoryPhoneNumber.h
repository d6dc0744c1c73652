#pragma once

#include "Common/Tools/JsonCodable.h"

#include <string>
#include <tuple>

// One remembered phone sign-in: the calling code without "+" and the number as signed in with, without blanks.
struct HistoryPhoneNumber {
    std::string regionCode;
    std::string phoneNumber;

    friend bool operator==(const HistoryPhoneNumber&, const HistoryPhoneNumber&) = default;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("regionCode", &HistoryPhoneNumber::regionCode),
                          json::field("phoneNumber", &HistoryPhoneNumber::phoneNumber)};
    }
};
