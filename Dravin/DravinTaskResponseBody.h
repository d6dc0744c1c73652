#pragma once

#include "Platform/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dravin {

// The file store's description of a stored file.
class DravinTaskResponseBody final {
public:
    DravinTaskResponseBody(std::string url, std::int64_t fileSize, std::string mimeType,
                           std::optional<std::string> videoCoverURL = std::nullopt,
                           std::optional<std::vector<std::int64_t>> resolution = std::nullopt,
                           std::optional<std::string> md5 = std::nullopt);

    // "url", "fsize" and "mime" are required ("url" and "videoCover" must parse as URLs); "picSize", "md5" and
    // "videoCover" are read when present and not null; other members are ignored.
    [[nodiscard]] static Result<DravinTaskResponseBody> decode(std::string_view json);
    // The same members; absent optional ones are left out.
    [[nodiscard]] std::string encode() const;

    std::string url;
    std::int64_t fileSize = 0;
    std::string mimeType;
    std::optional<std::string> videoCoverURL;
    std::optional<std::vector<std::int64_t>> resolution;
    std::optional<std::string> md5;
};

} // namespace Dravin
