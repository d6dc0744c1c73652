#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The encodings of an OAuth code flow with PKCE.
namespace OAuthCoding {

// Base64 with the URL alphabet and no padding.
[[nodiscard]] std::string base64URL(std::string_view bytes);
[[nodiscard]] std::optional<std::string> fromBase64URL(std::string_view text);
// `bytes` bytes of the system's random source, base64URL-encoded; empty when the source fails.
[[nodiscard]] std::string randomToken(size_t bytes);
// The S256 challenge of a verifier.
[[nodiscard]] std::string codeChallenge(std::string_view verifier);

} // namespace OAuthCoding
