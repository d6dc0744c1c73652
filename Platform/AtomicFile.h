#pragma once

#include "Platform/Error.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

// Replaces a file as a whole: readers see the old contents or the new, never a torn mix, and a failed write
// leaves the old file untouched. The folder must exist.
namespace AtomicFile {

inline constexpr std::string_view errorDomain = "AtomicFile";

// Without a mode the new file keeps the old one's mode (or the umask's for a new file); with one, the file is
// created with that mode from the start, so private contents are never readable by others, not even briefly.
[[nodiscard]] std::optional<Error> write(const std::filesystem::path& path, std::string_view contents,
                                         std::optional<mode_t> mode = std::nullopt);

} // namespace AtomicFile
