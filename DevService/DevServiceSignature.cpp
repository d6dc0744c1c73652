#include "DevService/DevServiceSignature.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace DevServiceSignature {

std::string textToSign(std::string_view method, std::string_view rawPath, std::string_view rawQuery,
                       const std::map<std::string, std::string>& headers, std::string_view body) {
    std::string text(method);
    text += rawPath;
    if (!rawQuery.empty()) {
        text += '?';
        text += rawQuery;
    }
    bool first = true;
    // The map is ordered by the lower-case names already.
    for (const auto& [name, value] : headers) {
        if (!name.starts_with("x-param-") || name == "x-param-sign")
            continue;
        if (!first)
            text += '&';
        first = false;
        text += name;
        text += '=';
        text += value;
    }
    if (isValidUTF8(body))
        text += body;
    return text;
}

std::string sign(std::string_view text, std::string_view key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
         digest, &length);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xf];
    }
    return hex;
}

bool isValidUTF8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1;
            point = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            point = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            point = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (point < kMinimum[extra] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace DevServiceSignature
