#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace VelkorUpdater {

// The installation the updater replaces: the folder <root> with the program <root>/bin/<appName>, and the two
// folders beside it that the installer uses.
struct Installation {
    std::filesystem::path root;
    std::string appName;

    [[nodiscard]] std::filesystem::path program() const { return root / "bin" / appName; }
    // Where a package is unpacked: beside <root>, so the swap stays on one file system.
    [[nodiscard]] std::filesystem::path staging() const { return root.string() + ".staging"; }
    // The installation an update replaced, kept until the new program has started.
    [[nodiscard]] std::filesystem::path previous() const { return root.string() + ".previous"; }

    // The installation the launch arguments name, only when it is the one this updater runs from: both paths are
    // taken without links, the program must be <root>/bin/<appName> and the folder <root>/bin of the updater's own
    // <root>/bin/<updater>. Anything else names nothing, so nothing is touched.
    [[nodiscard]] static std::optional<Installation> resolve(const std::string& appPath, const std::string& appFolder,
                                                             const std::string& appName,
                                                             const std::filesystem::path& ownExecutable);
};

} // namespace VelkorUpdater
