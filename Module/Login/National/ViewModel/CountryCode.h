#pragma once

#include "Common/Tools/JsonCodable.h"

#include <string>
#include <tuple>

// One region of the calling-code list: the code without "+", its names and its sort key.
struct CountryCode {
    std::string code;
    std::string name;
    std::string name_en;
    std::string firstPinyin;
    bool isHot = false;

    friend bool operator==(const CountryCode&, const CountryCode&) = default;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("code", &CountryCode::code), json::field("name_cn", &CountryCode::name),
                          json::field("name_en", &CountryCode::name_en),
                          json::field("first_pinyin", &CountryCode::firstPinyin),
                          json::field("is_hot", &CountryCode::isHot)};
    }
};
