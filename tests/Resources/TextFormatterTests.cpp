#include "Resources/TextFormatter.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* format;
    std::optional<std::string_view> argument;
    const char* expected;
};

class TextFormatterTest : public testing::TestWithParam<FormatCase> {};

TEST_P(TextFormatterTest, FillsOnlyItsOwnMarks) {
    const auto& c = GetParam();
    EXPECT_EQ(formatText(c.format, c.argument), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFormatterTest,
                         testing::Values(FormatCase{"50%%", std::nullopt, "50%"},        // plain text, doubled percent
                                         FormatCase{"%@ selected", "3", "3 selected"},   //
                                         FormatCase{"Retry (%@s)", "-3", "Retry (-3s)"}, //
                                         FormatCase{"Send to %@.", "%@", "Send to %@."}, // kept for a second pass
                                         FormatCase{"Up to %@ (100%%)", "40", "Up to 40 (100%)"}, //
                                         FormatCase{"%@ and %@", "one", "one and %@"}, // one argument, one fill
                                         FormatCase{"Missing %@", std::nullopt,
                                                    "Missing %@"}, // never reads a missing argument
                                         FormatCase{"%d of %s at 100%", std::nullopt, "%d of %s at 100%"}, // not printf
                                         FormatCase{"“%@”", "a%%b%@c", "“a%%b%@c”"}, // argument copied verbatim
                                         FormatCase{"", "x", ""},                    //
                                         FormatCase{"%", std::nullopt, "%"}));

TEST(TextFormatter, SecondPassFillsThePlaceholderKeptByTheFirst) {
    const auto first = formatText("We'll send a code to %@.", "%@");
    EXPECT_EQ(formatText(first, "ann@example.com"), "We'll send a code to ann@example.com.");
}

} // namespace
