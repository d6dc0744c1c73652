#pragma once

#include <map>
#include <string>

namespace VelkorUpdater {

// The headers of every event upload: they describe the updater itself, not the main program.
class API final {
public:
    API() = delete;

    // Worked out anew for every upload (the time stamp and the locale change).
    [[nodiscard]] static std::map<std::string, std::string> commonHeaders();
};

} // namespace VelkorUpdater
