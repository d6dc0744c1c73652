#include "DevService/SimDevice/SyntheticPicture.h"

#include <algorithm>
#include <cstring>

const std::vector<uint8_t>& SyntheticPicture::next(int32_t screenId, uint32_t width, uint32_t height) {
    if (screenId != screenId_ || width != width_ || height != height_)
        paintBackground(screenId, width, height);
    frame_ = background_;
    const uint32_t barWidth = std::max<uint32_t>(1, width / 32);
    const uint32_t left = uint32_t((frames_ * barWidth) % width);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = frame_.data() + size_t(y) * width * 4;
        for (uint32_t x = left; x < std::min(width, left + barWidth); ++x)
            std::memset(row + size_t(x) * 4, 0xff, 4);
    }
    ++frames_;
    return frame_;
}

void SyntheticPicture::paintBackground(int32_t screenId, uint32_t width, uint32_t height) {
    screenId_ = screenId;
    width_ = width;
    height_ = height;
    background_.assign(size_t(width) * height * 4, 0xff);
    const uint8_t red = uint8_t(40 + (screenId * 70) % 160);
    const uint8_t green = uint8_t(60 + (screenId * 40) % 120);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t blue = uint8_t(255 * y / std::max<uint32_t>(1, height - 1));
        uint8_t* row = background_.data() + size_t(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 4] = red;
            row[x * 4 + 1] = green;
            row[x * 4 + 2] = blue;
        }
    }
}
