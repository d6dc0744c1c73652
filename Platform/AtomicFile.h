#pragma once

#include "Platform/Error.h"

#include <filesystem>
#include <optional>
#include <string_view>

// Replaces a file as a whole: readers see the old contents or the new, never a torn mix, and a failed write
// leaves the old file untouched. The folder must exist.
namespace AtomicFile {

inline constexpr std::string_view errorDomain = "AtomicFile";

[[nodiscard]] std::optional<Error> write(const std::filesystem::path& path, std::string_view contents);

} // namespace AtomicFile
