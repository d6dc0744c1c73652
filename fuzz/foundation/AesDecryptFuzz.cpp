// Feeds any bytes to the Base64 and AES decryption paths; whatever a key encrypts must decrypt to itself.
#include "Common/Tools/AES.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    static constexpr int kSizes[] = {16, 24, 32, 15};
    const int keySize = kSizes[data[0] % 4];
    const std::size_t keyLength = data[1] % 48;
    const std::size_t start = 2 + std::min(keyLength, size - 2);
    const std::string_view key(reinterpret_cast<const char*>(data + 2), start - 2);
    const std::string_view rest(reinterpret_cast<const char*>(data + start), size - start);

    (void)base64Decoded(rest);
    (void)base64Decoded(rest, Base64Decoding::ignoreUnknownCharacters);
    (void)AES::decrypt(rest, key, keySize);
    (void)AES::decrypt(byteSpan(rest), byteSpan(key), keySize);

    auto sealed = AES::encrypt(rest, key, keySize);
    if (sealed.has_value() != (keySize != 15))
        std::abort();
    if (sealed) {
        auto opened = AES::decrypt(byteSpan(*sealed), byteSpan(key), keySize);
        (void)opened; // the Base64 text itself is not a cipher text
        auto bytes =
            AES::decrypt(*base64Decoded(*sealed, Base64Decoding::ignoreUnknownCharacters), byteSpan(key), keySize);
        if (!bytes || textOf(*bytes) != rest)
            std::abort();
    }
    return 0;
}
