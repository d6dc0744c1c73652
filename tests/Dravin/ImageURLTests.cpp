#include "Dravin/ImageURL.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Dravin;

namespace {

class ImageURLTest : public testing::Test {
protected:
    void TearDown() override { setMainScreenScale(std::nullopt); }
};

TEST_F(ImageURLTest, PointSizeIsScaledByTheScreen) {
    setMainScreenScale(2.0);
    EXPECT_EQ(resized("https://H/p/a.png", 100, 50, DravinContentMode::mode1, DravinDefaultValue::quality),
              "https://H/p/a.png?fop=imageView/1/w/200/h/100/q/95");
    EXPECT_EQ(resized("https://H/p/a.png?a=1", 100, 50, DravinContentMode::mode1, 95),
              "https://H/p/a.png?a=1&fop=imageView/1/w/200/h/100/q/95");
    // Less than a pixel is no size at all.
    EXPECT_EQ(resized("https://H/a", 0.4, 0.2, DravinContentMode::mode0), "https://H/a?fop=imageView/0");
}

TEST_F(ImageURLTest, PartsAppearOnlyWhenValid) {
    const std::string u = "https://h/a.png";
    struct Case {
        std::optional<std::int64_t> w, h, q;
        std::optional<float> corner;
        std::optional<ImageFormat> format;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt, "?fop=imageView/2"},
        {std::nullopt, std::nullopt, 101, std::nullopt, std::nullopt, "?fop=imageView/2"},
        {std::nullopt, std::nullopt, 1, std::nullopt, std::nullopt, "?fop=imageView/2/q/1"},
        {std::nullopt, std::nullopt, 100, std::nullopt, std::nullopt, "?fop=imageView/2/q/100"},
        {0, -5, std::nullopt, std::nullopt, std::nullopt, "?fop=imageView/2"},
        {std::nullopt, std::nullopt, 80, std::nullopt, ImageFormat::webp, "?fop=imageView/2/f/webp/q/80"},
        {10, 20, std::nullopt, 0.5f, std::nullopt, "?fop=imageView/2/w/10/h/20/c/p50"},
        {std::nullopt, std::nullopt, std::nullopt, 1.5f, std::nullopt, "?fop=imageView/2/c/p100"},
        {std::nullopt, std::nullopt, std::nullopt, 0.004f, std::nullopt, "?fop=imageView/2/c/p0"},
        {std::nullopt, std::nullopt, std::nullopt, -0.333f, std::nullopt, "?fop=imageView/2/c/p-34"},
        {std::nullopt, std::nullopt, std::nullopt, NAN, std::nullopt, "?fop=imageView/2/c/p100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resized(u, DravinContentMode::mode2, c.w, c.h, c.q, c.corner, c.format), u + c.expected);
}

TEST_F(ImageURLTest, KeepsSchemeHostPortPathAndQueryOnly) {
    EXPECT_EQ(resized("https://u:p@h:8443/a/b/?x=1#frag", DravinContentMode::mode1),
              "https://h:8443/a/b?x=1&fop=imageView/1");
    EXPECT_EQ(resized("https://127.0.0.1:18443/demo/wall.jpg", 600, 282, DravinContentMode::mode1, 95),
              "https://127.0.0.1:18443/demo/wall.jpg?fop=imageView/1/w/600/h/282/q/95");
    EXPECT_EQ(resized("https://h/a?", DravinContentMode::mode1), "https://h/a?fop=imageView/1");
    // No scheme or host, or a decoded path that is no longer a URL: the input comes back.
    EXPECT_EQ(resized("/local/a.png", DravinContentMode::mode1), "/local/a.png");
    EXPECT_EQ(resized("https://h/a%20b.png", DravinContentMode::mode1), "https://h/a%20b.png");
}

TEST_F(ImageURLTest, RawValuesAreExact) {
    EXPECT_EQ(fromRawValue<ImageFormat>("jpeg"), ImageFormat::jpeg);
    EXPECT_FALSE(fromRawValue<ImageFormat>("JPEG"));
    EXPECT_FALSE(fromRawValue<DravinContentMode>(4));
    EXPECT_EQ(DravinDefaultValue::quality, 95);
}

} // namespace
