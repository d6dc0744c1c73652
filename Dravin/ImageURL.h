#pragma once

#include "Extension/RawEnum.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Dravin {

enum class ImageFormat { jpeg, webp, png, tiff, heic, bmp, gif };

// The file store's resize modes; what each does is the store's.
enum class DravinContentMode : std::int64_t { mode0 = 0, mode1 = 1, mode2 = 2, mode3 = 3 };

namespace DravinDefaultValue {
inline constexpr int quality = 95;
}

// The scale from points to pixels of the main screen: 1 until the program tells otherwise.
[[nodiscard]] double mainScreenScale();
void setMainScreenScale(std::optional<double> scale);

// The URL of an uploaded picture asking the file store for a processed copy: "fop=imageView/<mode>" with
// "/w/", "/h/", "/f/" and "/q/" parts for what is given and valid, and "/c/p<percent>" for a corner radius.
// User and fragment are dropped; an explicit port is kept. Returns the input unchanged when it has no scheme or
// host, or when the result is no URL.
[[nodiscard]] std::string
resized(std::string_view url, DravinContentMode contentMode, std::optional<std::int64_t> width = std::nullopt,
        std::optional<std::int64_t> height = std::nullopt, std::optional<std::int64_t> quality = std::nullopt,
        std::optional<float> cornerRadiusPercentage = std::nullopt, std::optional<ImageFormat> format = std::nullopt);
// The same with a size in points, scaled by mainScreenScale() and cut toward zero.
[[nodiscard]] std::string resized(std::string_view url, double width, double height, DravinContentMode contentMode,
                                  std::optional<std::int64_t> quality = std::nullopt,
                                  std::optional<float> cornerRadiusPercentage = std::nullopt,
                                  std::optional<ImageFormat> format = std::nullopt);

} // namespace Dravin

template <> struct RawValues<Dravin::ImageFormat> {
    static constexpr auto cases = std::to_array<RawCase<Dravin::ImageFormat>>({
        {Dravin::ImageFormat::jpeg, "jpeg"},
        {Dravin::ImageFormat::webp, "webp"},
        {Dravin::ImageFormat::png, "png"},
        {Dravin::ImageFormat::tiff, "tiff"},
        {Dravin::ImageFormat::heic, "heic"},
        {Dravin::ImageFormat::bmp, "bmp"},
        {Dravin::ImageFormat::gif, "gif"},
    });
};
template <> struct RawValues<Dravin::DravinContentMode> {
    static constexpr auto cases = std::to_array<RawCase<Dravin::DravinContentMode, std::int64_t>>({
        {Dravin::DravinContentMode::mode0, 0},
        {Dravin::DravinContentMode::mode1, 1},
        {Dravin::DravinContentMode::mode2, 2},
        {Dravin::DravinContentMode::mode3, 3},
    });
};
