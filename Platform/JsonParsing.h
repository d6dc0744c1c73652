#pragma once

// Included by implementation files only: it brings in the parser.
#include <cstddef>
#include <rapidjson/document.h>
#include <string>
#include <string_view>

struct JsonParseFailure {
    std::string reason;
    std::size_t offset = 0;
};

// Parses one JSON text (valid UTF-8, nothing after the value, no recursion in the parser) into the document.
// Numbers are converted with std::from_chars, exactly and whatever the process locale: whole numbers that fit
// become integers, others doubles; a number beyond the range of a double is an error, one too small for it is 0.
// With allowNonFinite, NaN, Infinity and -Infinity are read as numbers too.
[[nodiscard]] bool parseJson(rapidjson::Document& document, std::string_view text, bool allowNonFinite,
                             JsonParseFailure& failure);
