#pragma once

#include <optional>
#include <string>
#include <string_view>

// zlib's gzip format: deflate at the default level, window bits 31, memory level 9. Nothing when zlib fails.
[[nodiscard]] std::optional<std::string> gzipCompressed(std::string_view data);
