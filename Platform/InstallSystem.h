#pragma once

#include "Platform/Error.h"

#include <filesystem>
#include <optional>

// What the updater's installer asks of the operating system. The Linux back-end is LinuxInstallSystem; tests replace single
// calls to show how the installer treats a refusal.
class InstallSystem {
public:
    virtual ~InstallSystem() = default;

    // Ends the current user's processes running this executable (never the calling process): a request to quit
    // first, then, after the grace time, a kill. Returns once they are gone or the kill went out.
    virtual void stopProgram(const std::filesystem::path& executable, double graceSeconds) = 0;
    // Swaps the two folders in one step: each path names the other's contents afterwards, with no moment at which
    // either is missing. Both must be on one file system.
    [[nodiscard]] virtual std::optional<Error> exchange(const std::filesystem::path& first,
                                                       const std::filesystem::path& second) = 0;
    // Makes renames inside the folder durable.
    virtual void syncFolder(const std::filesystem::path& folder) = 0;
};
