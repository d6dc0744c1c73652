#pragma once

#include "AppDelegate/CheckUpdateResponse.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the updater is told about the running installation and the release it installs.
struct UpdaterInstallation {
    // The installed program the updater replaces and starts again.
    std::filesystem::path appPath;
    // The service's base address.
    std::string host;
    std::optional<std::string> userID;
    std::optional<std::string> deviceID;
};

// The updater's command line: eleven key/value pairs in a fixed order, the key before its value.
class UpdaterArguments final {
public:
    UpdaterArguments() = delete;

    static constexpr size_t kCount = 22;

    // The folder the updater installs into: the parent folder of the program, with a trailing "/".
    [[nodiscard]] static std::string appFolder(const std::filesystem::path& appPath);
    // The change log: the reply's entries joined by line feeds, empty without entries.
    [[nodiscard]] static std::string changeLog(const CheckUpdateResponse& reply);

    // userID and deviceID carry the given texts as they are.
    [[nodiscard]] static std::vector<std::string> make(const CheckUpdateResponse& reply,
                                                       const UpdaterInstallation& installation,
                                                       const std::string& userIDValue,
                                                       const std::string& deviceIDValue);
};
