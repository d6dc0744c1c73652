#pragma once

#include "Platform/InstallSystem.h"

// Process stopping through pid file descriptors (no signal can reach a recycled process id) and the folder swap
// through renameat2(RENAME_EXCHANGE).
class LinuxInstallSystem : public InstallSystem {
public:
    void stopProgram(const std::filesystem::path& executable, double graceSeconds) override;
    [[nodiscard]] std::optional<Error> exchange(const std::filesystem::path& first,
                                               const std::filesystem::path& second) override;
    void syncFolder(const std::filesystem::path& folder) override;
};
