#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Dravin {

// An absolute or relative URL text taken apart into its components. Parsing is strict about characters: a text
// with a blank, a control or non-ASCII byte, one of "<>\^`{|} or a broken percent escape is no URL, so a
// composed text that would need escaping is refused rather than silently changed.
class WebURL final {
public:
    [[nodiscard]] static std::optional<WebURL> parse(std::string_view text);

    [[nodiscard]] const std::string& absoluteString() const { return text_; }
    [[nodiscard]] const std::optional<std::string>& scheme() const { return scheme_; }
    [[nodiscard]] const std::optional<std::string>& host() const { return host_; }
    [[nodiscard]] const std::optional<int>& port() const { return port_; }
    // As written, percent escapes kept.
    [[nodiscard]] const std::string& rawPath() const { return path_; }
    // Percent escapes decoded and a trailing "/" removed (the root path stays "/").
    [[nodiscard]] std::string path() const;
    // The text after "?", possibly empty; nothing without a "?".
    [[nodiscard]] const std::optional<std::string>& query() const { return query_; }
    [[nodiscard]] const std::optional<std::string>& fragment() const { return fragment_; }

    [[nodiscard]] bool isFileURL() const;
    // Scheme (compared without case), host (without case) and port.
    [[nodiscard]] bool sameOrigin(const WebURL& other) const;
    // The scheme's default port when none is written (443 for https, 80 for http).
    [[nodiscard]] std::optional<int> effectivePort() const;

private:
    std::string text_;
    std::optional<std::string> scheme_;
    std::optional<std::string> user_;
    std::optional<std::string> password_;
    std::optional<std::string> host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

// Percent-escapes every byte but ASCII letters, digits and the characters of `keep`, which holds "-._~" at least.
[[nodiscard]] std::string percentEscaped(std::string_view text, std::string_view keep);
// Nothing when an escape is broken.
[[nodiscard]] std::optional<std::string> percentDecoded(std::string_view text);
[[nodiscard]] std::string lowercased(std::string_view text);

} // namespace Dravin
