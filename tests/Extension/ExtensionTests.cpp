#include "Common/Tools/JsonValue.h"
#include "Extension/Data+Encoding.h"
#include "Extension/Double+Text.h"
#include "Extension/Int64+ByteSize.h"
#include "Extension/RawEnum.h"
#include "Extension/String+Helpers.h"
#include "tests/support/GermanNumberLocale.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
enum class Fruit { apple, pear };
}

template <> struct RawValues<Fruit> {
    static constexpr auto cases = std::to_array<RawCase<Fruit>>({{Fruit::apple, "apple"}, {Fruit::pear, "pear"}});
};

namespace {

// Runs the block with standard output sent to a pipe and returns what it printed.
template <class Block> std::string capturedStandardOutput(Block block) {
    std::fflush(stdout);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "<no pipe>";
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    block();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    return text;
}

} // namespace

TEST(DataEncoding, HexIsTwoLowerCaseDigitsPerByte) {
    EXPECT_EQ(hexString(Bytes{0x0a, 0xff}), "0aff");
    EXPECT_EQ(hexString(Bytes{}), "");
}

TEST(DataEncoding, Base64RoundTripsAndRefusesWhatIsNotBase64) {
    EXPECT_EQ(base64String(bytesOf("hi?")), "aGk/");
    EXPECT_EQ(base64String(bytesOf("hi")), "aGk=");
    EXPECT_EQ(base64Data(bytesOf("h")), bytesOf("aA=="));
    EXPECT_EQ(base64Decoded("aGk="), bytesOf("hi"));
    EXPECT_EQ(base64Decoded(""), Bytes{});

    for (const char* bad : {"aGk", "aGk=a", "a===", "aG k=", "aGk=\r\n", "*GkA"})
        EXPECT_FALSE(base64Decoded(bad)) << bad;

    EXPECT_EQ(base64Decoded("a G\r\nk=", Base64Decoding::ignoreUnknownCharacters), bytesOf("hi"));
    EXPECT_FALSE(base64Decoded("aG\r\nk", Base64Decoding::ignoreUnknownCharacters)) << "truncated";
}

TEST(DataEncoding, LineBreaksComeAfterEvery64CharactersOnly) {
    const Bytes exactly48(48, 7); // 64 characters: no break
    EXPECT_EQ(base64String(exactly48, Base64LineBreaks::every64Characters).find('\r'), std::string::npos);
    const Bytes longer(100, 7);
    const std::string text = base64String(longer, Base64LineBreaks::every64Characters);
    EXPECT_EQ(text.substr(64, 2), "\r\n");
    EXPECT_EQ(text.size(), 136u + 2 * 2u); // lines of 64, 64 and 8
    EXPECT_NE(text.back(), '\n');
}

TEST(ByteSize, ChoosesTheUnitBeforeRounding) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00 KB"},       {512, "0.50 KB"},        {1024, "1.00 KB"},   {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"}, {1073741824, "1.00 GB"}, {-2048, "-2.00 KB"}, {1099511627776, "1024.00 GB"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(byteSizeText(count), text) << count;
}

// The toolkit sets the C locale from the desktop's; a German one must not turn the point of a size into a comma.
TEST(ByteSize, ReadsTheSameUnderAGermanLocale) {
    const GermanNumberLocale german;
    ASSERT_TRUE(german.active());
    const std::pair<std::int64_t, const char*> sizes[] = {{1536, "1.50 KB"}, {400000000, "381.47 MB"}};
    for (const auto& [count, text] : sizes)
        EXPECT_EQ(byteSizeText(count), text) << count;
    const std::tuple<double, int, const char*> fixed[] = {{82.45, 1, "82.5"}, {0.125, 3, "0.125"}, {-2.5, 0, "-2"}};
    for (const auto& [value, decimals, text] : fixed)
        EXPECT_EQ(fixedText(value, decimals), text) << value;
    EXPECT_EQ(shortestText(0.25), "0.25");
    EXPECT_EQ(shortestText(13), "13");
}

TEST(Chunked, CutsUserPerceivedCharacters) {
    EXPECT_EQ(chunked("12345678", 3), (std::vector<std::string>{"123", "456", "78"}));
    EXPECT_EQ(chunked("123", 3), (std::vector<std::string>{"123"}));
    EXPECT_TRUE(chunked("", 3).empty());
    EXPECT_TRUE(chunked("123", 0).empty());
    // "e" with a combining accent, a flag and a family emoji each count as one character.
    EXPECT_EQ(chunked("e\u0301x🇫🇷👨‍👩‍👧y", 2),
              (std::vector<std::string>{"e\u0301x", "🇫🇷👨‍👩‍👧", "y"}));
    EXPECT_EQ(chunked("密码文本", 3), (std::vector<std::string>{"密码文", "本"}));
}

TEST(Utf8, RefusesMalformedSequences) {
    EXPECT_TRUE(isValidUTF8("plain, 密码, 😀"));
    for (const char* bad : {"\xff", "\xc3\x28", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"})
        EXPECT_FALSE(isValidUTF8(bad)) << bad;
}

TEST(ToDictionary, GivesObjectsOnlyAndReportsParseErrors) {
    std::optional<JsonValue::Object> object;
    std::string printed = capturedStandardOutput([&] { object = toDictionary(R"({"a":1,"b":[true]})"); });
    ASSERT_TRUE(object);
    EXPECT_EQ(*object->at("a").integer(), 1);
    EXPECT_TRUE(printed.empty());

    printed = capturedStandardOutput([&] { object = toDictionary("[1,2]"); });
    EXPECT_FALSE(object);
    EXPECT_TRUE(printed.empty()) << "an array is not an error";

    printed = capturedStandardOutput([&] { object = toDictionary(R"({"a":)"); });
    EXPECT_FALSE(object);
    EXPECT_EQ(printed.rfind("JSON 解析错误: ", 0), 0u) << printed;
}

TEST(RawEnum, MatchesRawValuesExactly) {
    EXPECT_EQ(rawValue(Fruit::pear), "pear");
    EXPECT_EQ(fromRawValue<Fruit>("apple"), Fruit::apple);
    EXPECT_FALSE(fromRawValue<Fruit>("Apple"));
    EXPECT_EQ(allCases<Fruit>(), (std::array<Fruit, 2>{Fruit::apple, Fruit::pear}));
    static_assert(rawValue(Fruit::apple) == "apple");
}
