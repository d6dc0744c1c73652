/*
 * Computes keyed digests with Nettle's generic HMAC functions. nettleHash turns the enumerator
 * into Nettle's description of the hash, and that description supplies the context and digest
 * sizes, so nothing else here depends on the algorithm. The text form wraps hmacDigest and writes
 * its bytes as hexadecimal.
 */
#include "Common/Tools/HMAC.h"

#include "Common/Tools/NettleContext.h"

#include <nettle/hmac.h>
#include <nettle/nettle-meta.h>

namespace {

const nettle_hash& nettleHash(HMACAlgorithm algorithm) {
    switch (algorithm) {
    case HMACAlgorithm::MD5:
        return nettle_md5;
    case HMACAlgorithm::SHA1:
        return nettle_sha1;
    case HMACAlgorithm::SHA224:
        return nettle_sha224;
    case HMACAlgorithm::SHA256:
        return nettle_sha256;
    case HMACAlgorithm::SHA384:
        return nettle_sha384;
    case HMACAlgorithm::SHA512:
        return nettle_sha512;
    }
    // Reached only by a value outside the enumeration.
    return nettle_sha256;
}

} // namespace

Bytes hmacDigest(std::span<const std::uint8_t> message, HMACAlgorithm algorithm, std::span<const std::uint8_t> key) {
    const nettle_hash& hash = nettleHash(algorithm);
    NettleContext outer(hash.context_size);
    NettleContext inner(hash.context_size);
    NettleContext state(hash.context_size);
    // Setting the key prepares all three contexts and must come first. The message then goes into
    // state alone, while outer and inner keep the keyed starting points that hmac_digest needs to
    // finish.
    hmac_set_key(outer.get(), inner.get(), state.get(), &hash, key.size(), key.data());
    hmac_update(state.get(), &hash, message.size(), message.data());
    Bytes out(hash.digest_size);
    hmac_digest(outer.get(), inner.get(), state.get(), &hash, out.size(), out.data());
    return out;
}

std::string hmac(std::string_view message, HMACAlgorithm algorithm, std::string_view key) {
    return hexString(hmacDigest(byteSpan(message), algorithm, byteSpan(key)));
}

std::size_t hmacDigestLength(HMACAlgorithm algorithm) {
    return nettleHash(algorithm).digest_size;
}
