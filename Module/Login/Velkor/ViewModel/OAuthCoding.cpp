/*
 * Turns bytes into URL-usable text and back, and builds random tokens and PKCE challenges on top
 * of that. Failures come back as an empty result, so callers have to check for one.
 */
#include "Module/Login/Velkor/ViewModel/OAuthCoding.h"

#include "Common/Tools/Hash.h"
#include "Extension/Data+Encoding.h"

#include <sys/random.h>

namespace OAuthCoding {

std::string base64URL(std::string_view bytes) {
    std::string text = base64String(bytesOf(bytes));
    // The byte 0xFF encodes to "/w==", which leaves here as "_w".
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

std::optional<std::string> fromBase64URL(std::string_view text) {
    std::string standard(text);
    // Strict: the standard alphabet's own signs and any padding are refused.
    for (char& c : standard) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            return std::nullopt;
    }
    // Restores the padding the decoder gets: 6 characters need 2 signs, and the outer remainder
    // turns 4 into 0 for a length of 8.
    standard.append((4 - standard.size() % 4) % 4, '=');
    auto bytes = base64Decoded(standard);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string randomToken(size_t bytes) {
    std::string buffer(bytes, '\0');
    size_t filled = 0;
    while (filled < bytes) {
        // May deliver fewer bytes than asked for, hence the loop. 32 bytes give a token of 43
        // characters.
        const ssize_t got = ::getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got <= 0)
            return {};
        filled += size_t(got);
    }
    return base64URL(buffer);
}

std::string codeChallenge(std::string_view verifier) {
    // The raw 32 digest bytes are encoded, not their hex form.
    const Bytes digest = Hash::digest(bytesOf(verifier), HashAlgorithm::sha256);
    return base64URL(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

} // namespace OAuthCoding
