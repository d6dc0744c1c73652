#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A buffer of bytes.
using Bytes = std::vector<std::uint8_t>;

[[nodiscard]] inline std::span<const std::uint8_t> byteSpan(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
[[nodiscard]] inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
[[nodiscard]] inline std::string textOf(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Two lower-case hexadecimal digits per byte, no separators.
[[nodiscard]] std::string hexString(std::span<const std::uint8_t> bytes);
// The bytes of a text of hexadecimal digits (either case); nothing for an odd length or any other character.
[[nodiscard]] std::optional<Bytes> hexBytes(std::string_view text);

enum class Base64LineBreaks {
    none,
    // A carriage return and line feed after every 64 characters, none at the end.
    every64Characters,
};

// Standard Base64 (RFC 4648 alphabet, with padding).
[[nodiscard]] std::string base64String(std::span<const std::uint8_t> bytes,
                                       Base64LineBreaks lineBreaks = Base64LineBreaks::none);
[[nodiscard]] Bytes base64Data(std::span<const std::uint8_t> bytes);

enum class Base64Decoding {
    strict,
    // Characters outside the alphabet (line breaks among them) are skipped.
    ignoreUnknownCharacters,
};

// Nothing when the text is not Base64: a character outside the alphabet (strict), a length that is not a whole
// number of four-character groups once skipped characters are gone, or misplaced padding.
[[nodiscard]] std::optional<Bytes> base64Decoded(std::string_view text,
                                                 Base64Decoding decoding = Base64Decoding::strict);
