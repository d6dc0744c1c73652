#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(CustomVideoConfigStoreTest, AStoredSizeBecomesPixelsOnlyWhenItFits) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        VideoResolution stored;
        std::optional<PixelSize> sent;
    };
    const Case cases[] = {
        {{0, 0}, SavedVideoSettings::kFollowLocal},
        {{-1, -1}, SavedVideoSettings::kFollowRemote},
        {{-1, 0}, PixelSize{-1, 0}},
        {{1920, 1080}, PixelSize{1920, 1080}},
        {{2560.0, 1439.75}, PixelSize{2560, 1439}},
        {{2147483647.0, 1}, PixelSize{2147483647, 1}},
        {{-2147483648.0, 1}, PixelSize{-2147483647 - 1, 1}},
        {{2147483648.0, 1080}, std::nullopt},
        {{1920, -2147483649.0}, std::nullopt},
        {{1e300, 1080}, std::nullopt},
        {{inf, 1080}, std::nullopt},
        {{1920, -inf}, std::nullopt},
        {{nan, nan}, std::nullopt},
    };
    for (const auto& c : cases) {
        CustomVideoConfig config;
        config.resolution = c.stored;
        const auto settings = CustomVideoConfigStore::savedVideoSettings(config);
        EXPECT_EQ(settings.resolution, c.sent) << c.stored.width << " x " << c.stored.height;
    }
    CustomVideoConfig none;
    EXPECT_EQ(CustomVideoConfigStore::savedVideoSettings(none).resolution, std::nullopt);
}

TEST(CustomVideoConfigStoreTest, AStoredBitrateBeyondAnIntIsNone) {
    for (const auto& [stored, sent] : std::initializer_list<std::pair<std::optional<int64_t>, std::optional<int>>>{
             {30, 30},
             {500, 500},
             {std::nullopt, std::nullopt},
             {int64_t(3) << 32, std::nullopt},
             {-(int64_t(3) << 32), std::nullopt}}) {
        CustomVideoConfig config;
        config.customBitrateValue = stored;
        EXPECT_EQ(CustomVideoConfigStore::savedVideoSettings(config).customBitrateMbps, sent);
    }
}

} // namespace
