#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace VelkorUpdater {

// Unpacks an update package (a zip archive) into an empty folder. Only plain files and folders below that folder
// are written: an absolute name, a "." or ".." component, a link, a special file, a repeated name or an archive
// whose contents pass the limits ends the unpacking with a failure.
class PackageUnzipper final {
public:
    struct Limits {
        std::uint64_t maxTotalBytes = std::uint64_t(4) * 1024 * 1024 * 1024;
        std::uint64_t maxEntries = 200000;
    };

    struct Failure {
        // For the log.
        std::string reason;
        // The errno of the file system's refusal (a full disk, a quota), when it was one; 0 for a bad archive.
        int fileError = 0;
    };

    PackageUnzipper() = delete;

    // Why it failed; nothing when every entry was written. What was written stays for the caller to remove.
    [[nodiscard]] static std::optional<Failure> unpack(const std::filesystem::path& archive,
                                                       const std::filesystem::path& target, Limits limits);
    [[nodiscard]] static std::optional<Failure> unpack(const std::filesystem::path& archive,
                                                       const std::filesystem::path& target) {
        return unpack(archive, target, Limits{});
    }

    // Whether an entry name stays below the folder it is unpacked into.
    [[nodiscard]] static bool isSafeEntryName(std::string_view name);
};

} // namespace VelkorUpdater
