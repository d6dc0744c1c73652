#pragma once

#include "Extension/Data+Encoding.h"

#include <span>
#include <string>
#include <string_view>

enum class HMACAlgorithm { MD5, SHA1, SHA224, SHA256, SHA384, SHA512 };

// HMAC (RFC 2104) of the message's bytes under the key's bytes, as lower-case hexadecimal text.
[[nodiscard]] std::string hmac(std::string_view message, HMACAlgorithm algorithm, std::string_view key);
[[nodiscard]] Bytes hmacDigest(std::span<const std::uint8_t> message, HMACAlgorithm algorithm,
                               std::span<const std::uint8_t> key);
[[nodiscard]] std::size_t hmacDigestLength(HMACAlgorithm algorithm);
