#include "Proto/RemoteCursor.h"

#include "Proto/VexoPb.h"

#include <algorithm>
#include <cmath>

namespace {

bool imageInBounds(const VexoPb_CursorShape& shape) {
    return shape.width() > 0 && shape.height() > 0 && shape.width() <= RemoteCursor::kMaxImageSide &&
           shape.height() <= RemoteCursor::kMaxImageSide && shape.byte_value().size() <= RemoteCursor::kMaxImageBytes;
}

double unitFraction(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

RemoteCursor::Kind RemoteCursor::kind(const VexoPb_CursorShape& shape) {
    if (!shape.byte_value().empty()) {
        return imageInBounds(shape) ? Kind::image : Kind::ignored;
    }
    return shape.cursor_type() == kHiddenCursorType ? Kind::hidden : Kind::standard;
}

StandardCursor RemoteCursor::standardCursor(int32_t cursorType) {
    switch (cursorType) {
    case 32513:
        return StandardCursor::iBeam;
    case 32514:
        return StandardCursor::wait;
    case 32515:
        return StandardCursor::crosshair;
    case 32516:
        return StandardCursor::upArrow;
    case 32640:
        return StandardCursor::size;
    case 32641:
        return StandardCursor::icon;
    case 32642:
        return StandardCursor::resizeNorthWestSouthEast;
    case 32643:
        return StandardCursor::resizeNorthEastSouthWest;
    case 32644:
        return StandardCursor::resizeWestEast;
    case 32645:
        return StandardCursor::resizeNorthSouth;
    case 32646:
        return StandardCursor::resizeAll;
    case 32648:
        return StandardCursor::notAllowed;
    case 32649:
        return StandardCursor::hand;
    case 32650:
        return StandardCursor::appStarting;
    case 32651:
        return StandardCursor::help;
    case 32671:
        return StandardCursor::pin;
    case 32672:
        return StandardCursor::person;
    default:
        return StandardCursor::arrow;
    }
}

double RemoteCursor::scaleFactor(double viewWidth, double viewHeight, double remoteWidth, double remoteHeight) {
    const double viewArea = viewWidth * viewHeight;
    const double remoteArea = remoteWidth * remoteHeight;
    if (!std::isfinite(viewArea) || !std::isfinite(remoteArea) || viewArea <= 0 || remoteArea <= 0) {
        return 1;
    }
    return std::clamp(std::sqrt(viewArea / remoteArea), 0.5, 4.0);
}

std::optional<CursorImagePlan> RemoteCursor::imagePlan(const VexoPb_CursorShape& shape, double factor) {
    if (!imageInBounds(shape)) {
        return std::nullopt;
    }
    if (!std::isfinite(factor)) {
        factor = 1;
    }
    factor = std::clamp(factor, 0.5, 4.0);
    const double width = shape.width() * factor;
    const double height = shape.height() * factor;
    CursorImagePlan plan;
    plan.width = std::max(1, static_cast<int32_t>(std::lround(width)));
    plan.height = std::max(1, static_cast<int32_t>(std::lround(height)));
    // pos / size of the drawn image, rounded up; the peer's position may lie outside its own image.
    const double hotX = std::ceil(static_cast<double>(shape.pos_x()) / shape.width() * width);
    const double hotY = std::ceil(static_cast<double>(shape.pos_y()) / shape.height() * height);
    plan.hotSpotX = static_cast<int32_t>(std::clamp(hotX, 0.0, static_cast<double>(plan.width - 1)));
    plan.hotSpotY = static_cast<int32_t>(std::clamp(hotY, 0.0, static_cast<double>(plan.height - 1)));
    return plan;
}

RemoteCursor::Position RemoteCursor::pointerPosition(const VexoPb_CursorShape& shape) {
    return {unitFraction(shape.coordinate_x_scale()), unitFraction(shape.coordinate_y_scale())};
}
