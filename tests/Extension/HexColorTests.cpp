#include "Extension/HexColor.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <string>

namespace {

RgbaColor rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0, 1.0};
}
const RgbaColor kClear{};

struct HexCase {
    const char* name;
    const char* text;
    RgbaColor expected;
};

class ParseHexColor : public testing::TestWithParam<HexCase> {};

TEST_P(ParseHexColor, ReadsThreePairsOrGivesClear) {
    EXPECT_EQ(parseHexColor(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHexColor,
    testing::Values(HexCase{"hashPrefixed", "#3A7BFC", rgb(58, 123, 252)},              //
                    HexCase{"trimmedZeroXLowercase", " 0x3a7bfc\n", rgb(58, 123, 252)}, // trimmed, prefix, case
                    HexCase{"bare", "3a7bfc", rgb(58, 123, 252)},                       //
                    HexCase{"bothPrefixes", "0X#1A2B3C", rgb(0x1A, 0x2B, 0x3C)},        // both prefixes, in order
                    HexCase{"threeDigits", "#FFF", kClear},                             // five or fewer characters
                    HexCase{"empty", "", kClear},                                       //
                    HexCase{"eightDigits", "#11223344", kClear},                        // no alpha digits
                    HexCase{"fiveDigits", "#12345", kClear},                            //
                    HexCase{"pairReadsItsLeadingDigit", "#1G2H3I", rgb(1, 2, 3)}, // a pair reads its leading digit
                    HexCase{"noDigitReadsZero", "#ZZ0000", rgb(0, 0, 0)},         // no digit: 0
                    HexCase{"letterPairs", "#X0X0X0", rgb(0, 0, 0)}),
    caseName<HexCase>);

class ParseHexColorWithAlpha : public testing::TestWithParam<HexCase> {};

TEST_P(ParseHexColorWithAlpha, ReadsSixOrEightDigitsOrGivesBlack) {
    EXPECT_EQ(parseHexColorWithAlpha(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHexColorWithAlpha,
    testing::Values(HexCase{"eightDigitsWithAlpha", "#FF000080", {1, 0, 0, 128 / 255.0}}, //
                    HexCase{"sixDigits", "FF0000", rgb(255, 0, 0)},                       //
                    HexCase{"trimmedLowercase", " #00ff00 ", rgb(0, 255, 0)},             //
                    HexCase{"threeDigitsIsBlack", "#FFF", rgb(0, 0, 0)},                  // other lengths: black
                    HexCase{"sevenDigitsIsBlack", "#1234567", rgb(0, 0, 0)},              //
                    HexCase{"zeroXWithAlpha", "0X123456", {0, 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0}}),
    caseName<HexCase>);

} // namespace
