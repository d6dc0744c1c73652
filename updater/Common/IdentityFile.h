#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace VelkorUpdater {

// The ids the program hands over in a file of its own instead of on the command line.
struct UpdaterIdentity {
    std::string userID;
    std::string deviceID;
};

class IdentityFile final {
public:
    static constexpr std::size_t kMaxBytes = 4096;

    IdentityFile() = delete;

    // Reads and deletes the file, only when it is a regular file of this user with mode 0600 directly inside the
    // expected folder; anything else is left where it is and yields nothing.
    [[nodiscard]] static std::optional<UpdaterIdentity> take(const std::filesystem::path& file,
                                                             const std::filesystem::path& expectedFolder);
};

} // namespace VelkorUpdater
