#include "Extension/Data+Encoding.h"

#include <algorithm>
#include <cctype>
#include <nettle/base16.h>
#include <nettle/base64.h>

namespace {

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string hexString(std::span<const std::uint8_t> bytes) {
    std::string text(BASE16_ENCODE_LENGTH(bytes.size()), '\0');
    base16_encode_update(text.data(), bytes.size(), bytes.data());
    return text;
}

std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view text) {
    // The decoder would skip white space; a hex text here is digits only.
    const bool digitsOnly =
        std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (text.size() % 2 != 0 || !digitsOnly)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(BASE16_DECODE_LENGTH(text.size()));
    base16_decode_ctx context;
    base16_decode_init(&context);
    size_t length = bytes.size();
    if (!base16_decode_update(&context, &length, bytes.data(), text.size(), text.data()) ||
        !base16_decode_final(&context))
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string base64String(std::span<const std::uint8_t> bytes, Base64LineBreaks lineBreaks) {
    std::string raw(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(raw.data(), bytes.size(), bytes.data());
    if (lineBreaks == Base64LineBreaks::none || raw.size() <= 64)
        return raw;
    std::string text;
    text.reserve(raw.size() + raw.size() / 64 * 2);
    for (size_t at = 0; at < raw.size(); at += 64) {
        if (at > 0)
            text += "\r\n";
        text.append(raw, at, 64);
    }
    return text;
}

Bytes base64Data(std::span<const std::uint8_t> bytes) {
    const std::string text = base64String(bytes);
    return Bytes(text.begin(), text.end());
}

std::optional<Bytes> base64Decoded(std::string_view text, Base64Decoding decoding) {
    std::string clean;
    clean.reserve(text.size());
    size_t padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
        } else if (isAlphabet(c)) {
            if (padding > 0)
                return std::nullopt; // data after the padding
        } else if (decoding == Base64Decoding::ignoreUnknownCharacters) {
            continue;
        } else {
            return std::nullopt;
        }
        clean.push_back(c);
    }
    if (clean.size() % 4 != 0 || padding > 2)
        return std::nullopt;

    Bytes bytes(BASE64_DECODE_LENGTH(clean.size()));
    base64_decode_ctx context;
    base64_decode_init(&context);
    size_t length = 0;
    if (!base64_decode_update(&context, &length, bytes.data(), clean.size(), clean.data()) ||
        !base64_decode_final(&context))
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}
