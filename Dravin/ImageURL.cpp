/*
 * Builds the address of a resized image by adding an imageView operation to the query of the
 * original one. Sizes given in points are multiplied by a process-wide screen scale and passed to
 * the overload that takes pixels. An address that cannot be used comes back unchanged, so callers
 * get no error.
 */
#include "Dravin/ImageURL.h"

#include "Dravin/WebURL.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace Dravin {

namespace {

std::atomic<double> gScale{1.0};

// Sizes come from on-screen views; anything that does not fit a pixel count is left out.
std::optional<std::int64_t> pixels(double points, double scale) {
    // The fraction is cut off: 33.4 points at scale 3 give 100 pixels. The limit lies just below
    // the largest 64-bit integer, beyond which the cast would be undefined.
    const double value = points * scale;
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

} // namespace

double mainScreenScale() {
    return gScale.load();
}

void setMainScreenScale(std::optional<double> scale) {
    // A missing, zero, negative or non-finite scale becomes 1.0, so points then equal pixels.
    gScale.store(scale && std::isfinite(*scale) && *scale > 0 ? *scale : 1.0);
}

std::string resized(std::string_view url, DravinContentMode contentMode, std::optional<std::int64_t> width,
                    std::optional<std::int64_t> height, std::optional<std::int64_t> quality,
                    std::optional<float> cornerRadiusPercentage, std::optional<ImageFormat> format) {
    const auto parsed = WebURL::parse(url);
    if (!parsed || !parsed->scheme() || !parsed->host())
        return std::string(url);

    // Unusable options are skipped, not reported: width 200, height 0 and quality 80 add
    // "/w/200/q/80".
    std::string operation = "fop=imageView/" + std::to_string(rawValue(contentMode));
    if (width && *width > 0)
        operation += "/w/" + std::to_string(*width);
    if (height && *height > 0)
        operation += "/h/" + std::to_string(*height);
    if (format)
        operation += "/f/" + std::string(rawValue(*format));
    if (quality && *quality >= 1 && *quality <= 100)
        operation += "/q/" + std::to_string(*quality);

    std::string text = *parsed->scheme() + "://" + *parsed->host();
    // The file store may listen on a port of its own; without it the request would go to another server.
    if (parsed->port())
        text += ":" + std::to_string(*parsed->port());
    text += parsed->path();
    // An existing query is kept in front: "x=1" becomes "?x=1&fop=imageView/…".
    if (parsed->query() && !parsed->query()->empty())
        text += "?" + *parsed->query() + "&";
    else
        text += "?";
    text += operation;

    if (cornerRadiusPercentage) {
        const float percent = *cornerRadiusPercentage * 100.0f;
        // A fraction of 0.5 gives "/c/p50". NaN and anything from 1.0 up give 100; very low values
        // are clamped before the cast, which would otherwise be undefined.
        std::int64_t value = 100;
        if (!std::isnan(percent)) {
            const float floored = std::floor(percent);
            if (floored < 100.0f)
                value = floored <= static_cast<float>(std::numeric_limits<std::int64_t>::min())
                            ? std::numeric_limits<std::int64_t>::min()
                            : static_cast<std::int64_t>(floored);
        }
        text += "/c/p" + std::to_string(value);
    }

    if (!WebURL::parse(text))
        return std::string(url);
    return text;
}

std::string resized(std::string_view url, double width, double height, DravinContentMode contentMode,
                    std::optional<std::int64_t> quality, std::optional<float> cornerRadiusPercentage,
                    std::optional<ImageFormat> format) {
    // Read once, so width and height use the same scale even if another thread changes it
    // meanwhile.
    const double scale = mainScreenScale();
    return resized(url, contentMode, pixels(width, scale), pixels(height, scale), quality, cornerRadiusPercentage,
                   format);
}

} // namespace Dravin
