/*
 * Hashes files and strings with MD5 and compares the results with digests computed another way or
 * known in advance. A file digest has to match the digest of the same bytes in memory, and a path
 * that cannot be read has to give an Error.
 */
#include "Common/Tools/HashContext.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(HashContextTest, AFileDigestEqualsTheDigestOfItsBytesWhereverTheChunksEnd) {
    ScratchFolder scratch;
    // The sizes cover an empty file, both sides of 16384, and a longer file with a short tail
    // (40000 = 2 * 16384 + 7232).
    for (size_t size : {size_t(0), size_t(1), size_t(16383), size_t(16384), size_t(16385), size_t(40000)}) {
        std::string bytes(size, '\0');
        // The pattern repeats every 251 bytes, which does not divide 16384, so blocks of that size
        // differ and one that is skipped or read twice shows.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = char((i * 131) % 251);
        ScratchFolder::write(scratch / "file", bytes);
        const auto digest = HashContext::fileHexDigest(scratch / "file", HashAlgorithm::md5);
        ASSERT_TRUE(std::holds_alternative<std::string>(digest)) << size;
        EXPECT_EQ(std::get<std::string>(digest), Hash::md5(std::string_view(bytes))) << size;
    }
}

TEST(HashContextTest, KnownDigestsAndAFreshStartAfterFinish) {
    HashContext context(HashAlgorithm::md5);
    context.update(byteSpan(std::string_view("message ")));
    context.update(byteSpan(std::string_view("digest")));
    EXPECT_EQ(hexString(context.finish()), "f96b697d7cb7938d525a2f31aaf161d0");
    // No update came in between, so this is the MD5 of empty input: finish leaves nothing of the
    // message behind.
    EXPECT_EQ(hexString(context.finish()), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(HashContextTest, AFileThatCannotBeReadIsAnError) {
    ScratchFolder scratch;
    EXPECT_TRUE(std::holds_alternative<Error>(HashContext::fileHexDigest(scratch / "missing", HashAlgorithm::md5)));
    EXPECT_TRUE(std::holds_alternative<Error>(HashContext::fileHexDigest(scratch.path(), HashAlgorithm::md5)));
}

} // namespace
