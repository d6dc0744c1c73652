#pragma once

#include "Extension/Data+Encoding.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// AES in CBC mode with PKCS#7 padding. The key and the initialisation vector both come from the SHA-384 digest of
// the caller's key material, so the same text and key always give the same cipher text. keySize is the AES key
// length in bytes: 16, 24 or 32; any other size gives nothing.
class AES final {
public:
    AES() = delete;

    // Base64 of the encrypted UTF-8 bytes, with a line break (CR LF) after every 64 characters.
    [[nodiscard]] static std::optional<std::string> encrypt(std::string_view text, std::string_view key, int keySize);
    // Line breaks and other characters outside the Base64 alphabet are skipped. Nothing for a wrong key, a damaged
    // cipher text or a result that is not UTF-8 text.
    [[nodiscard]] static std::optional<std::string> decrypt(std::string_view base64Text, std::string_view key,
                                                            int keySize);

    [[nodiscard]] static std::optional<Bytes> encrypt(std::span<const std::uint8_t> bytes,
                                                      std::span<const std::uint8_t> keyBytes, int keySize);
    [[nodiscard]] static std::optional<Bytes> decrypt(std::span<const std::uint8_t> bytes,
                                                      std::span<const std::uint8_t> keyBytes, int keySize);

    [[nodiscard]] static std::optional<Bytes>
    crypt(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> keyBytes, int keySize, bool encrypting);
};
