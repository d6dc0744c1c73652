#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The controlled computer's standard cursors, by the identifiers it sends.
enum class StandardCursor {
    arrow,
    iBeam,
    wait,
    crosshair,
    upArrow,
    size,
    icon,
    resizeNorthWestSouthEast,
    resizeNorthEastSouthWest,
    resizeWestEast,
    resizeNorthSouth,
    resizeAll,
    notAllowed,
    hand,
    appStarting,
    help,
    pin,
    person,
};

// How to draw a cursor image from the peer: the image scaled to width x height, hot spot inside it.
struct CursorImagePlan final {
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotSpotX = 0;
    int32_t hotSpotY = 0;

    friend bool operator==(const CursorImagePlan&, const CursorImagePlan&) = default;
};

// What a received cursor shape asks of the local pointer, and the arithmetic behind it.
class RemoteCursor final {
public:
    static constexpr int32_t kHiddenCursorType = -1;
    // Cursor images beyond these are ignored: a peer could otherwise make us decode and scale anything.
    static constexpr int32_t kMaxImageSide = 256;
    static constexpr std::size_t kMaxImageBytes = 1 << 20;

    enum class Kind {
        // Draw byte_value with imagePlan().
        image,
        // Hide the local cursor and enter the captured mouse mode.
        hidden,
        // Show standardCursor(cursor_type).
        standard,
        // An image out of bounds: the local cursor stays as it was.
        ignored,
    };

    [[nodiscard]] static Kind kind(const VexoPb_CursorShape& shape);
    // Any identifier not in the list is the arrow.
    [[nodiscard]] static StandardCursor standardCursor(int32_t cursorType);

    // sqrt(view area / remote area) within [0.5, 4]; 1 while either size is unknown (zero).
    [[nodiscard]] static double scaleFactor(double viewWidth, double viewHeight, double remoteWidth,
                                            double remoteHeight);
    // The image drawn at its size times the factor, the hot spot at (pos_x / width, pos_y / height) of it, each
    // rounded up and kept inside the image. Absent for a shape whose image kind() ignores.
    [[nodiscard]] static std::optional<CursorImagePlan> imagePlan(const VexoPb_CursorShape& shape, double factor);

    // Where the local pointer goes, as fractions of the video picture: the shape's scales, kept within [0, 1].
    struct Position {
        double x = 0;
        double y = 0;
    };
    [[nodiscard]] static Position pointerPosition(const VexoPb_CursorShape& shape);
};
