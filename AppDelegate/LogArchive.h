#pragma once

#include "Platform/Error.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

// Zip archives of log files and folders (no password, default compression).
class LogArchive final {
public:
    LogArchive() = delete;

    static constexpr std::string_view kErrorDomain = "LogArchive";

    // Writes a new archive with the items: a file under its own name at the root, a folder under its own name
    // with every regular file below it at its relative path. Items that do not exist are left out; links are
    // never followed. The archive appears under its name only once complete; on failure nothing is left.
    [[nodiscard]] static std::optional<Error> zip(const std::vector<std::filesystem::path>& items,
                                                  const std::filesystem::path& archive);

    // Removes the item (a folder with its contents) once the last copy of the returned holder is gone: an
    // archive lives as long as whatever still has to read it.
    [[nodiscard]] static std::shared_ptr<const void> removeWhenReleased(std::filesystem::path item);
};
