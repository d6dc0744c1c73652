#pragma once

#include <optional>
#include <string>
#include <string_view>

// Pasteboard HTML to and from the Windows "HTML Format" value: a header of byte offsets, then the HTML with
// comment markers around the copied fragment. Pure functions; nothing on failure.
class ClipboardHtmlConversion final {
public:
    [[nodiscard]] static std::optional<std::string> convertHtmlToWindow(std::string_view html);
    // The value from its first "<html>" (any case) on; the header's offsets are not trusted.
    [[nodiscard]] static std::optional<std::string> convertHtmlToMac(std::string_view value);
};
