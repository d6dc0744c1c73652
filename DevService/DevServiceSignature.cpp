/*
 * Builds the text that a request's signature covers and computes the keyed digest of it. Both ends
 * must arrive at the same bytes, so order and separators matter.
 */
#include "DevService/DevServiceSignature.h"

#include "Extension/Data+Encoding.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace DevServiceSignature {

// Nothing separates the parts: GET, /a, query q=1 and the headers x-param-a: 1 and x-param-b: 2
// give "GET/a?q=1x-param-a=1&x-param-b=2".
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
    // A body that is not valid UTF-8 adds nothing to the text.
    if (isValidUTF8(body))
        text += body;
    return text;
}

std::string sign(std::string_view text, std::string_view key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
         digest, &length);
    return hexString(std::span<const std::uint8_t>(digest, length));
}


} // namespace DevServiceSignature
