#pragma once

#include <string>

namespace quarn {

// The statistics overrides set while rooms run; they win over the configuration's.
class StatsOverrides final {
public:
    static void set(std::string json);
    // The set overrides, else the configured ones.
    [[nodiscard]] static std::string current(const std::string& configured);
};

} // namespace quarn
