#pragma once

#include <cstdint>
#include <optional>

// A size in pixels.
struct PixelSize final {
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

enum class VideoColor { normal, trueColor, blackWhite };

// The per-device video configuration a session keeps, as the capture messages and connect options read it.
struct SavedVideoSettings final {
    // Following the local display and keeping the remote resolution are saved as these two sizes.
    static constexpr PixelSize kFollowLocal{0, 0};
    static constexpr PixelSize kFollowRemote{-1, -1};

    bool cursorCapture = false;
    // Frames per second: 30, 60, 90 or 144.
    int frameLimit = 0;
    // 0 unknown, 1 fast, 2 general, 3 HD, 4 Blu-ray, 5 auto, 6 custom bitrate.
    int qualityLevel = 0;
    VideoColor color = VideoColor::normal;
    // No saved choice, kFollowLocal, kFollowRemote, or a size the user picked.
    std::optional<PixelSize> resolution;
    bool customBitrateOn = false;
    std::optional<int> customBitrateMbps;
    bool hdr = false;
};
