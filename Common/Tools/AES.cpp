#include "Common/Tools/AES.h"

#include "Common/Tools/Hash.h"
#include "Common/Tools/NettleContext.h"
#include "Extension/String+Helpers.h"

#include <array>
#include <cstring>
#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/nettle-meta.h>

namespace {

constexpr std::size_t kBlock = AES_BLOCK_SIZE;

const nettle_cipher* cipherFor(int keySize) {
    switch (keySize) {
    case 16:
        return &nettle_aes128;
    case 24:
        return &nettle_aes192;
    case 32:
        return &nettle_aes256;
    default:
        return nullptr;
    }
}

} // namespace

std::optional<Bytes> AES::crypt(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> keyBytes,
                                int keySize, bool encrypting) {
    const nettle_cipher* cipher = cipherFor(keySize);
    if (!cipher)
        return std::nullopt;
    if (!encrypting && (bytes.empty() || bytes.size() % kBlock != 0))
        return std::nullopt;

    // Key first, the initialisation vector right after it.
    Bytes material = Hash::digest(keyBytes, HashAlgorithm::sha384);
    const std::uint8_t* key = material.data();
    std::array<std::uint8_t, kBlock> iv{};
    std::memcpy(iv.data(), material.data() + keySize, kBlock);

    NettleContext context(cipher->context_size);
    Bytes out;
    if (encrypting) {
        const std::size_t padding = kBlock - bytes.size() % kBlock;
        Bytes padded(bytes.begin(), bytes.end());
        padded.insert(padded.end(), padding, static_cast<std::uint8_t>(padding));
        out.resize(padded.size());
        cipher->set_encrypt_key(context.get(), key);
        cbc_encrypt(context.get(), cipher->encrypt, kBlock, iv.data(), padded.size(), out.data(), padded.data());
    } else {
        out.resize(bytes.size());
        cipher->set_decrypt_key(context.get(), key);
        cbc_decrypt(context.get(), cipher->decrypt, kBlock, iv.data(), bytes.size(), out.data(), bytes.data());
        const std::size_t padding = out.back();
        if (padding == 0 || padding > kBlock)
            return std::nullopt;
        for (std::size_t i = out.size() - padding; i < out.size(); ++i) {
            if (out[i] != padding)
                return std::nullopt;
        }
        out.resize(out.size() - padding);
    }
    std::fill(material.begin(), material.end(), 0);
    return out;
}

std::optional<Bytes> AES::encrypt(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> keyBytes,
                                  int keySize) {
    return crypt(bytes, keyBytes, keySize, true);
}

std::optional<Bytes> AES::decrypt(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> keyBytes,
                                  int keySize) {
    return crypt(bytes, keyBytes, keySize, false);
}

std::optional<std::string> AES::encrypt(std::string_view text, std::string_view key, int keySize) {
    auto sealed = crypt(byteSpan(text), byteSpan(key), keySize, true);
    if (!sealed)
        return std::nullopt;
    return base64String(*sealed, Base64LineBreaks::every64Characters);
}

std::optional<std::string> AES::decrypt(std::string_view base64Text, std::string_view key, int keySize) {
    auto sealed = base64Decoded(base64Text, Base64Decoding::ignoreUnknownCharacters);
    if (!sealed)
        return std::nullopt;
    auto opened = crypt(*sealed, byteSpan(key), keySize, false);
    if (!opened)
        return std::nullopt;
    std::string text = textOf(*opened);
    if (!isValidUTF8(text))
        return std::nullopt;
    return text;
}
