#pragma once

#include <optional>

namespace Pindle {

// Five levels, raw values 0 to 4. The library stores the chosen one and consults it nowhere: every log line is
// produced whatever the level.
enum class DebugLevel { verbose = 0, debug = 1, info = 2, warning = 3, error = 4 };

[[nodiscard]] constexpr std::optional<DebugLevel> debugLevel(int raw) {
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<DebugLevel>(raw);
}

} // namespace Pindle
