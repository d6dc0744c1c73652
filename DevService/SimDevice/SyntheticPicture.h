#pragma once

#include <cstdint>
#include <vector>

// The simulated screen: a still background of the screen's own colour with a bar that moves on every frame, so
// that a viewer can tell frames apart.
class SyntheticPicture final {
public:
    // Tightly packed RGBA of the next frame at that size.
    const std::vector<uint8_t>& next(int32_t screenId, uint32_t width, uint32_t height);
    [[nodiscard]] uint64_t frameCount() const { return frames_; }

private:
    void paintBackground(int32_t screenId, uint32_t width, uint32_t height);

    std::vector<uint8_t> background_;
    std::vector<uint8_t> frame_;
    int32_t screenId_ = -1;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint64_t frames_ = 0;
};
