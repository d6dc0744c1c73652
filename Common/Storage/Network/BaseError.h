#pragma once

#include "Common/Tools/JsonValue.h"
#include "Platform/Error.h"

#include <optional>
#include <string>
#include <string_view>

// A plain error of the program: a text, and optionally a map of details that, when not empty, is what the
// error says of itself.
struct BaseError {
    static constexpr std::string_view domain = "BaseError";

    std::string desc;
    std::optional<JsonValue::Object> info;

    // The textual form of info when present and not empty, otherwise desc.
    [[nodiscard]] std::string description() const;
    [[nodiscard]] Error toError() const;
};
