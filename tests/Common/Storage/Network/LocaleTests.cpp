#include "Platform/Locale.h"

#include <gtest/gtest.h>

namespace {

TEST(Locale, POSIXNames) {
    const std::pair<const char*, Locale> cases[] = {
        {"en_US.UTF-8", {"en", "US"}},
        {"de_CH@euro", {"de", "CH"}},
        {"fr", {"fr", std::nullopt}},
        {"C", {}},
        {"POSIX", {}},
        {"C.UTF-8", {}},
        {"", {}},
        {"es_419.UTF-8", {"es", "419"}},
        {"zh_cn", {"zh", "CN"}},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Locale::fromPOSIXName(name), expected) << name;
}

TEST(Locale, PinnedForTests) {
    Locale::setCurrentForTesting(Locale{"ja", "JP"});
    EXPECT_EQ(Locale::current(), (Locale{"ja", "JP"}));
    Locale::setCurrentForTesting(std::nullopt);
}

} // namespace
