#include "Common/Storage/Network/PercentEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncoding, AnEmptyViewIntoALongerTextEncodesNothing) {
    // The view is empty but its text goes on: nothing past its end may be read.
    const std::string text = "a b/c";
    EXPECT_EQ(PercentEncoding::encode(std::string_view(text).substr(0, 0)), "");
    EXPECT_EQ(PercentEncoding::encode(std::string_view(text).substr(1, 2)), "%20b");
}

TEST(PercentEncoding, DecodingRefusesABrokenEscape) {
    EXPECT_EQ(PercentEncoding::decode("a%2Fb+c", true), "a/b c");
    EXPECT_EQ(PercentEncoding::decode("a+c", false), "a+c");
    for (const char* broken : {"%", "%2", "%G1", "a%2"})
        EXPECT_FALSE(PercentEncoding::decode(broken, false)) << broken;
}

} // namespace
