/*
 * Maps a pointer position or movement to the values sent to the target and writes them as JSON.
 * Both values start unmapped, a Normalize call fills them, and Serialize picks member names and
 * number type from the action. A call that cannot map leaves the values alone.
 */
#include "Input/CommonEvent/MouseMoveCommonEvent.h"

#include "Input/Core/EventVocabulary.h"
#include "Input/Core/JsonOutput.h"

namespace input {

MouseMoveCommonEvent::MouseMoveCommonEvent(int32_t platform, std::string_view action, int32_t x, int32_t y)
    : CommonEvent(platform, action), x_(x), y_(y) {}

void MouseMoveCommonEvent::normalizeBySize(const DisplaySize& displaySize) {
    // A fraction of an empty or negative extent is no position: infinity or NaN cannot travel as JSON.
    if (displaySize.width <= 0 || displaySize.height <= 0)
        return;
    // Both extents were tested first, so x and y are mapped together or not at all. An x of 960 on
    // a width of 1920 gives 0.5; nothing is clamped, so -960 gives -0.5.
    normalizedX_ = static_cast<double>(x_) / displaySize.width;
    normalizedY_ = static_cast<double>(y_) / displaySize.height;
}

void MouseMoveCommonEvent::NormalizeAbsolute(const DisplaySize& displaySize, const DisplaySize&,
                                             const ClickableRegion& region) {
    if (region.hasUnsetCoordinate()) {
        normalizeBySize(displaySize);
        return;
    }
    // 64-bit differences: coordinates far apart must not wrap around.
    const int64_t left = region.topLeft().x;
    const int64_t top = region.topLeft().y;
    // Three corners describe an upright rectangle, so the bottom right one is not read here.
    const int64_t right = region.topRight().x;
    const int64_t bottom = region.bottomLeft().y;
    const int64_t offsetX = int64_t{x_} - left;
    const int64_t offsetY = int64_t{y_} - top;
    // With left 100 and right 300, x 300 gives 200 / 200 = 1.0, while x 301 stays unmapped.
    if (offsetX < 0 || x_ > right || offsetY < 0 || y_ > bottom)
        return;
    const int64_t width = right - left;
    const int64_t height = bottom - top;
    // A region whose left and right are equal can still pass the test above, so the zero divisor
    // is stopped here.
    if (width <= 0 || height <= 0)
        return;
    normalizedX_ = static_cast<double>(offsetX) / static_cast<double>(width);
    normalizedY_ = static_cast<double>(offsetY) / static_cast<double>(height);
}

void MouseMoveCommonEvent::NormalizeVariety(const DisplaySize& displaySize, const DisplaySize&) {
    normalizeBySize(displaySize);
}

void MouseMoveCommonEvent::NormalizeRelative() {
    normalizedX_ = x_;
    normalizedY_ = y_;
}

std::string MouseMoveCommonEvent::Serialize() const {
    if (normalizedX_ == kNotNormalized || normalizedY_ == kNotNormalized)
        return {};
    json::ObjectWriter writer;
    writer.add(vocab::kAction, std::string_view(action()));
    // Nothing records which Normalize operation ran, so the caller must pair the operation with
    // the action.
    if (action() == vocab::kMouseMoveAbsolute) {
        writer.add(vocab::kAbsX, normalizedX_);
        writer.add(vocab::kAbsY, normalizedY_);
    } else if (action() == vocab::kMouseMoveRelative) {
        // NormalizeRelative stores int32_t values, which a double holds exactly, so no part of the
        // delta is lost.
        writer.add(vocab::kDeltaX, truncateToInt32(normalizedX_));
        writer.add(vocab::kDeltaY, truncateToInt32(normalizedY_));
    } else {
        writer.add(vocab::kRelX, normalizedX_);
        writer.add(vocab::kRelY, normalizedY_);
    }
    return writer.finish();
}

} // namespace input
