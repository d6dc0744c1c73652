#include "Common/Tools/AES.h"
#include "Common/Tools/HMAC.h"
#include "Common/Tools/Hash.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct DigestCase {
    HashAlgorithm algorithm;
    const char* input;
    const char* hex;
};

} // namespace

TEST(Hash, MatchesThePublishedVectors) {
    const DigestCase cases[] = {
        {HashAlgorithm::md2, "", "8350e5a3e24c153df2275c9f80692773"},
        {HashAlgorithm::md2, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
        {HashAlgorithm::md4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {HashAlgorithm::md4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {HashAlgorithm::md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {HashAlgorithm::md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {HashAlgorithm::sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {HashAlgorithm::sha224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {HashAlgorithm::sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {HashAlgorithm::sha384, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {HashAlgorithm::sha512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423"
         "643ce80e2a9ac94fa54ca49f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hash::hexDigest(c.input, c.algorithm), c.hex) << c.input;
        EXPECT_EQ(Hash::digest(byteSpan(c.input), c.algorithm).size(), Hash::digestLength(c.algorithm));
    }
    EXPECT_EQ(Hash::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hash::md5(bytesOf("abc")), Hash::digest(byteSpan("abc"), HashAlgorithm::md5));
}

TEST(Hash, DigestsTheUtf8BytesOfText) {
    EXPECT_EQ(Hash::sha256("héllo €"), "9cb52b6d1cfc1eae34c63c2b0ff0d49ed8ef2c82482b3c455747594c83754098");
}

TEST(HMAC, MatchesTheRfcVectorsInLowerCase) {
    const std::string message = "what do ya want for nothing?";
    EXPECT_EQ(hmac(message, HMACAlgorithm::SHA256, "Jefe"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(hmac(message, HMACAlgorithm::MD5, "Jefe"), "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(hmac(message, HMACAlgorithm::SHA1, "Jefe"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(hmac(message, HMACAlgorithm::SHA224, "Jefe"), "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44");
    EXPECT_EQ(hmac(message, HMACAlgorithm::SHA384, "Jefe"),
              "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649");
    EXPECT_EQ(hmac(message, HMACAlgorithm::SHA512, "Jefe"),
              "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fd"
              "caeab1a34d4a6b4b636e070a38bce737");
}

TEST(HMAC, KeysLongerThanABlockAreHashedFirst) {
    // RFC 4231 test case 6.
    const std::string key(131, '\xaa');
    EXPECT_EQ(hmac("Test Using Larger Than Block-Size Key - Hash Key First", HMACAlgorithm::SHA256, key),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(AES, EncryptsTheEmptyTextToOneBlockAndBack) {
    auto sealed = AES::encrypt("", "secret", 16);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(*sealed, "7nNGeADXlYhXTSXvv+EZtQ==");
    EXPECT_EQ(AES::decrypt(*sealed, "secret", 16), std::optional<std::string>(""));
}

TEST(AES, DerivesKeyAndVectorFromTheKeyMaterialForEachKeySize) {
    // Reference values from an independent AES-CBC implementation given the same SHA-384 split.
    struct Case {
        const char* text;
        const char* key;
        int keySize;
        const char* base64;
    } cases[] = {
        {"The quick brown fox jumps over the lazy dog", "secret", 24,
         "+McgZbfMtC7WMi5ndRN01I8ukUuLv7u4u8I/cPZJPdLSTpme/lGoD4C42R4RnuaV"},
        {"pässwörd 密码", "k", 32, "0aI6L0BVY9rzoabUHBMW2gy0Io95NQ363uwbuIX+qcA="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AES::encrypt(c.text, c.key, c.keySize), std::optional<std::string>(c.base64)) << c.keySize;
        EXPECT_EQ(AES::decrypt(c.base64, c.key, c.keySize), std::optional<std::string>(c.text)) << c.keySize;
    }
}

TEST(AES, BreaksBase64LinesAfter64CharactersAndReadsThemEitherWay) {
    auto sealed = AES::encrypt("012345678901234567890123456789012345678901234567890123456789", "secret", 16);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(*sealed, "7VmlbXU+WmlEvqyg5cJzcOXGNFBvpyxqRxcRaNONUU8sr+XALvOyBLP3drn9trX7\r\n"
                       "4XgB89lIyhff9LFMlBRriA==");
    const std::string expected = "012345678901234567890123456789012345678901234567890123456789";
    EXPECT_EQ(AES::decrypt(*sealed, "secret", 16), expected);
    std::string unbroken = *sealed;
    unbroken.erase(64, 2);
    EXPECT_EQ(AES::decrypt(unbroken, "secret", 16), expected);
    EXPECT_EQ(AES::encrypt(expected, "secret", 16), sealed) << "the same text and key give the same result";
}

TEST(AES, UnsupportedKeySizeYieldsNothing) {
    for (int size : {0, 8, 15, 17, 20, 64, -16}) {
        EXPECT_FALSE(AES::encrypt("text", "secret", size)) << size;
        EXPECT_FALSE(AES::decrypt("7nNGeADXlYhXTSXvv+EZtQ==", "secret", size)) << size;
        EXPECT_FALSE(AES::encrypt(bytesOf("text"), bytesOf("secret"), size)) << size;
    }
}

TEST(AES, DamagedInputOrWrongKeyYieldsNothing) {
    EXPECT_FALSE(AES::decrypt("7nNGeADXlYhXTSXvv+EZtQ==", "another key", 16));
    EXPECT_FALSE(AES::decrypt("7nNGeADXlYhXTSXvv+EZ", "secret", 16)) << "truncated Base64";
    EXPECT_FALSE(AES::decrypt("", "secret", 16)) << "no cipher text at all";
    EXPECT_FALSE(AES::decrypt(Bytes(15, 1), bytesOf("secret"), 16)) << "not a whole block";
    EXPECT_FALSE(AES::decrypt(Bytes(), bytesOf("secret"), 16));
}

TEST(AES, TextDecryptionRefusesBytesThatAreNotUtf8) {
    const Bytes notText = {0xff, 0xfe, 0x41};
    auto sealed = AES::encrypt(notText, bytesOf("key"), 16);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(AES::decrypt(*sealed, bytesOf("key"), 16), notText);
    EXPECT_FALSE(AES::decrypt(base64String(*sealed), "key", 16));
}
