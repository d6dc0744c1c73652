#pragma once

#include <filesystem>
#include <string_view>

// Files only their owner may read (mode 0600), replaced as a whole: written beside the target and renamed into
// place, so a reader never sees half a file. The folder must exist.
namespace PrivateFile {

// Async-signal-safe: no allocation, no lock. Both paths must be on the same file system.
[[nodiscard]] bool write(const char* path, const char* temporaryPath, std::string_view contents) noexcept;

[[nodiscard]] bool write(const std::filesystem::path& path, std::string_view contents);

// Creates the folder and the missing ones above it, the new ones readable by their owner only (mode 0700).
[[nodiscard]] bool createFolder(const std::filesystem::path& folder);

} // namespace PrivateFile
