#include "Common/Tools/Hash.h"

#include "Common/Tools/NettleContext.h"

#include <cstddef>
#include <memory>
#include <nettle/nettle-meta.h>

namespace {

const nettle_hash& nettleHash(HashAlgorithm algorithm) {
    switch (algorithm) {
    case HashAlgorithm::md2:
        return nettle_md2;
    case HashAlgorithm::md4:
        return nettle_md4;
    case HashAlgorithm::md5:
        return nettle_md5;
    case HashAlgorithm::sha1:
        return nettle_sha1;
    case HashAlgorithm::sha224:
        return nettle_sha224;
    case HashAlgorithm::sha256:
        return nettle_sha256;
    case HashAlgorithm::sha384:
        return nettle_sha384;
    case HashAlgorithm::sha512:
        return nettle_sha512;
    }
    return nettle_sha256;
}

} // namespace

Bytes Hash::digest(std::span<const std::uint8_t> bytes, HashAlgorithm algorithm) {
    const nettle_hash& hash = nettleHash(algorithm);
    NettleContext context(hash.context_size);
    hash.init(context.get());
    hash.update(context.get(), bytes.size(), bytes.data());
    Bytes out(hash.digest_size);
    hash.digest(context.get(), out.size(), out.data());
    return out;
}

std::string Hash::hexDigest(std::string_view text, HashAlgorithm algorithm) {
    return hexString(digest(byteSpan(text), algorithm));
}

std::size_t Hash::digestLength(HashAlgorithm algorithm) {
    return nettleHash(algorithm).digest_size;
}
