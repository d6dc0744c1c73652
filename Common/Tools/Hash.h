/*
 * Offers one-call digests for data held in memory, with a named shortcut for each algorithm. The
 * shortcuts all lead to digest, the text ones by way of hexDigest, so the algorithm is chosen by
 * the enumerator alone. Data too large for memory goes through HashContext, whose header includes
 * this one for the enumeration; including it here in turn would make a cycle.
 */
#pragma once

#include "Extension/Data+Encoding.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// A new enumerator also needs a case in nettleHashFor in HashContext.cpp, where an unmatched value
// ends up as SHA-256.
enum class HashAlgorithm { md2, md4, md5, sha1, sha224, sha256, sha384, sha512 };

// Message digests. The text forms digest the text's bytes (UTF-8) and answer in lower-case hexadecimal.
class Hash final {
public:
    Hash() = delete;

    [[nodiscard]] static Bytes digest(std::span<const std::uint8_t> bytes, HashAlgorithm algorithm);
    // The text is twice digestLength characters long: SHA-256 gives 32 bytes and so 64 characters.
    [[nodiscard]] static std::string hexDigest(std::string_view text, HashAlgorithm algorithm);
    [[nodiscard]] static std::size_t digestLength(HashAlgorithm algorithm);

    // The argument type picks the overload and with it the form of the answer: text gives
    // hexadecimal text, a span of bytes gives the raw digest. Converting an argument from one to
    // the other therefore changes the result's type and length too.
    [[nodiscard]] static std::string md2(std::string_view text) { return hexDigest(text, HashAlgorithm::md2); }
    [[nodiscard]] static std::string md4(std::string_view text) { return hexDigest(text, HashAlgorithm::md4); }
    [[nodiscard]] static std::string md5(std::string_view text) { return hexDigest(text, HashAlgorithm::md5); }
    [[nodiscard]] static std::string sha1(std::string_view text) { return hexDigest(text, HashAlgorithm::sha1); }
    [[nodiscard]] static std::string sha224(std::string_view text) { return hexDigest(text, HashAlgorithm::sha224); }
    [[nodiscard]] static std::string sha256(std::string_view text) { return hexDigest(text, HashAlgorithm::sha256); }
    [[nodiscard]] static std::string sha384(std::string_view text) { return hexDigest(text, HashAlgorithm::sha384); }
    [[nodiscard]] static std::string sha512(std::string_view text) { return hexDigest(text, HashAlgorithm::sha512); }

    [[nodiscard]] static Bytes md2(std::span<const std::uint8_t> bytes) { return digest(bytes, HashAlgorithm::md2); }
    [[nodiscard]] static Bytes md4(std::span<const std::uint8_t> bytes) { return digest(bytes, HashAlgorithm::md4); }
    [[nodiscard]] static Bytes md5(std::span<const std::uint8_t> bytes) { return digest(bytes, HashAlgorithm::md5); }
    [[nodiscard]] static Bytes sha1(std::span<const std::uint8_t> bytes) { return digest(bytes, HashAlgorithm::sha1); }
    [[nodiscard]] static Bytes sha224(std::span<const std::uint8_t> bytes) {
        return digest(bytes, HashAlgorithm::sha224);
    }
    [[nodiscard]] static Bytes sha256(std::span<const std::uint8_t> bytes) {
        return digest(bytes, HashAlgorithm::sha256);
    }
    [[nodiscard]] static Bytes sha384(std::span<const std::uint8_t> bytes) {
        return digest(bytes, HashAlgorithm::sha384);
    }
    [[nodiscard]] static Bytes sha512(std::span<const std::uint8_t> bytes) {
        return digest(bytes, HashAlgorithm::sha512);
    }
};
