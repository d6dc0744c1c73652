#include "Resources/TextFormatter.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct FormatCase {
    const char* name;
    const char* format;
    std::optional<std::string_view> argument;
    const char* expected;
};

class TextFormatterTest : public testing::TestWithParam<FormatCase> {};

TEST_P(TextFormatterTest, FillsOnlyItsOwnMarks) {
    const auto& c = GetParam();
    EXPECT_EQ(formatText(c.format, c.argument), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFormatterTest,
    testing::Values(FormatCase{"doubledPercent", "50%%", std::nullopt, "50%"},        // plain text, doubled percent
                    FormatCase{"leadingMark", "%@ selected", "3", "3 selected"},      //
                    FormatCase{"negativeNumber", "Retry (%@s)", "-3", "Retry (-3s)"}, //
                    FormatCase{"markKeptForASecondPass", "Send to %@.", "%@", "Send to %@."}, // kept for a second pass
                    FormatCase{"markAndDoubledPercent", "Up to %@ (100%%)", "40", "Up to 40 (100%)"}, //
                    FormatCase{"oneArgumentOneFill", "%@ and %@", "one", "one and %@"}, // one argument, one fill
                    FormatCase{"missingArgument", "Missing %@", std::nullopt,
                               "Missing %@"}, // never reads a missing argument
                    FormatCase{"notPrintf", "%d of %s at 100%", std::nullopt, "%d of %s at 100%"}, // not printf
                    FormatCase{"argumentCopiedVerbatim", "“%@”", "a%%b%@c", "“a%%b%@c”"}, // argument copied verbatim
                    FormatCase{"emptyFormat", "", "x", ""},                               //
                    FormatCase{"lonePercent", "%", std::nullopt, "%"}),
    caseName<FormatCase>);

TEST(TextFormatter, SecondPassFillsThePlaceholderKeptByTheFirst) {
    const auto first = formatText("We'll send a code to %@.", "%@");
    EXPECT_EQ(formatText(first, "ann@example.com"), "We'll send a code to ann@example.com.");
}

} // namespace
