#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <optional>
#include <tuple>

// The detail text that comes with a failed remote procedure call of a session.
struct PbErrorDetail {
    std::optional<std::int64_t> errorCode;

    static constexpr auto jsonFields() { return std::tuple{json::field("error_code", &PbErrorDetail::errorCode)}; }
};
