/*
 * Digests data that is already in memory by running a short-lived HashContext over it.
 */
#include "Common/Tools/Hash.h"

#include "Common/Tools/HashContext.h"

Bytes Hash::digest(std::span<const std::uint8_t> bytes, HashAlgorithm algorithm) {
    HashContext context(algorithm);
    context.update(bytes);
    return context.finish();
}

std::string Hash::hexDigest(std::string_view text, HashAlgorithm algorithm) {
    return hexString(digest(byteSpan(text), algorithm));
}

std::size_t Hash::digestLength(HashAlgorithm algorithm) {
    // The context is built only to ask for its size; nothing is hashed.
    return HashContext(algorithm).digestSize();
}
