/*
 * Lays out and paints a button's background, image and title from the cell's public fields.
 * Nothing is cached: sizes and rectangles are worked out again on each call, so a changed field
 * takes effect at the next drawing. The image position first gives a base rectangle for image and
 * title, then edge insets shrink it, and a centred image is also shifted towards its title.
 * drawInterior paints the background first, then the image, then the title, so later parts cover
 * earlier ones.
 */
#include "Ruvane/MacButtonCell.h"

#include "Ruvane/GeometryQt.h"
#include "Ruvane/TextLayout.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace Ruvane {

namespace {

// True for imageOverlaps too, although baseTitleRect then takes no room off for the image.
bool hasImageSide(ImagePosition p) {
    return p != ImagePosition::noImage && p != ImagePosition::imageOnly;
}

TextLayoutOptions titleOptions(const QFont& font, double width, Qt::Alignment alignment) {
    TextLayoutOptions options;
    options.width = width;
    options.defaultFont = font;
    options.defaultColor = QApplication::palette().color(QPalette::ButtonText);
    options.defaultAlignment = alignment;
    return options;
}

} // namespace

MacButtonCell::MacButtonCell(QString text) : title(std::move(text)) {
    font = QApplication::font();
    font.setPixelSize(13);
}

AttributedString MacButtonCell::displayTitle() const {
    if (!attributedTitle.isEmpty())
        return attributedTitle;
    TextAttributes attributes;
    attributes.font = font;
    return AttributedString(title, attributes);
}

// A QFont sized in points reports a pixel size of -1; the plain title is then measured in the
// application font at 14 px. An attributed title is measured with its own attributes.
Size MacButtonCell::titleSize(double width) const {
    AttributedString text = attributedTitle;
    if (text.isEmpty()) {
        QFont f = font;
        if (f.pixelSize() <= 0) {
            f = QApplication::font();
            f.setPixelSize(14);
        }
        TextAttributes attributes;
        attributes.font = f;
        text = AttributedString(title, attributes);
    }
    if (text.isEmpty())
        return {0, 0};
    return TextLayout(text, titleOptions(font, width, alignment)).usedSize();
}

Size MacButtonCell::imageSize() const {
    if (!image || image->isNull())
        return {0, 0};
    // Converts pixels to layout units: a 64 x 64 pixmap with a device pixel ratio of 2 takes 32 x
    // 32.
    const QSizeF s = QSizeF(image->size()) / image->devicePixelRatio();
    return {s.width(), s.height()};
}

Size MacButtonCell::naturalTitleSize() const {
    const AttributedString text = displayTitle();
    if (text.isEmpty())
        return {0, 0};
    return TextLayout(text, titleOptions(font, 0, alignment)).usedSize();
}

// The origin moves by left and bottom, not top: {0, 0, 100, 40} with top 4, left 10, bottom 2,
// right 6 gives {10, -2, 84, 34}.
Rect MacButtonCell::applyInsets(const Rect& r, const EdgeInsets& in) {
    return {r.x + in.left, r.y - in.bottom, r.width - in.left - in.right, r.height - in.top - in.bottom};
}

// Half the free space centres image and title as a group. With imageLeft, bounds 100 wide, image
// 20 and title 40, 40 is free and the image moves right by 20 to span 20 to 40. The title, centred
// in the area from 20 to 100, spans 40 to 80, so 20 stays free on both sides.
MacButtonCell::ImageShift MacButtonCell::imageShift(Qt::Alignment alignment, ImagePosition position, Size bounds,
                                                    Size image, Size title) {
    // Without horizontal centring the image stays at its side, but its edge insets still apply.
    if (!(alignment & Qt::AlignHCenter))
        return {};
    const double sx = bounds.width - image.width - title.width;
    const double sy = bounds.height - image.height - title.height;
    switch (position) {
    case ImagePosition::imageLeft:
    case ImagePosition::imageLeading:
        return {{sx / 2, 0}, true};
    case ImagePosition::imageRight:
    case ImagePosition::imageTrailing:
        return {{-sx / 2, 0}, true};
    case ImagePosition::imageBelow:
        return {{0, -sy / 2}, true};
    case ImagePosition::imageAbove:
        return {{0, sy / 2}, true};
    case ImagePosition::imageOnly:
        return {{0, 0}, true};
    // False makes imageRect return the base rectangle, without the image's edge insets.
    case ImagePosition::noImage:
    case ImagePosition::imageOverlaps:
        return {{0, 0}, false};
    }
    return {};
}

// A title laid out taller than its natural height gives a negative d, which moves it down: used 32
// and natural 16 give d = -4, so y grows by 4 and the height by 4. Equal heights leave the frame
// as it is, unless a taller image caps h at the frame's height.
Rect MacButtonCell::titleDrawingRect(const Rect& frame, double usedHeight, double naturalHeight, double imageHeight) {
    const double h = imageHeight > usedHeight ? std::min(frame.height, naturalHeight) : naturalHeight;
    const double d = (h - usedHeight) * 0.25;
    return {frame.x, frame.y - d, frame.width, frame.height - d};
}

// The image keeps its size and may stick out: 40 high and centred in bounds 30 high, it starts 5
// above them.
Rect MacButtonCell::baseImageRect(const Rect& b) const {
    const Size i = imageSize();
    const double cx = b.x + (b.width - i.width) / 2, cy = b.y + (b.height - i.height) / 2;
    switch (imagePosition) {
    case ImagePosition::imageLeft:
    case ImagePosition::imageLeading:
        return {b.x, cy, i.width, i.height};
    case ImagePosition::imageRight:
    case ImagePosition::imageTrailing:
        return {b.maxX() - i.width, cy, i.width, i.height};
    case ImagePosition::imageAbove:
        return {cx, b.y, i.width, i.height};
    case ImagePosition::imageBelow:
        return {cx, b.maxY() - i.height, i.width, i.height};
    case ImagePosition::noImage:
        return {cx, cy, 0, 0};
    case ImagePosition::imageOnly:
    case ImagePosition::imageOverlaps:
        return {cx, cy, i.width, i.height};
    }
    return {};
}

// The title takes the room the image leaves, centred vertically at its natural height. Bounds of
// 100 x 30 with a 20 wide image on the left and a 16 high title give {20, 7, 80, 16}.
Rect MacButtonCell::baseTitleRect(const Rect& b) const {
    const Size i = (image && hasImageSide(imagePosition)) ? imageSize() : Size{};
    const double th = naturalTitleSize().height;
    Rect area = b;
    if (image && imagePosition == ImagePosition::imageOnly)
        return {b.x, b.y + b.height / 2, b.width, 0};
    if (image) {
        switch (imagePosition) {
        case ImagePosition::imageLeft:
        case ImagePosition::imageLeading:
            area = {b.x + i.width, b.y, b.width - i.width, b.height};
            break;
        case ImagePosition::imageRight:
        case ImagePosition::imageTrailing:
            area = {b.x, b.y, b.width - i.width, b.height};
            break;
        case ImagePosition::imageAbove:
            area = {b.x, b.y + i.height, b.width, b.height - i.height};
            break;
        case ImagePosition::imageBelow:
            area = {b.x, b.y, b.width, b.height - i.height};
            break;
        default:
            break;
        }
    }
    return {area.x, area.y + (area.height - th) / 2, area.width, th};
}

Rect MacButtonCell::titleRect(const Rect& bounds) const {
    return applyInsets(baseTitleRect(bounds), titleEdgeInset);
}

Rect MacButtonCell::imageRect(const Rect& bounds) const {
    if (!image)
        return baseImageRect(bounds);
    const Rect r = baseImageRect(bounds);
    const ImageShift shift = imageShift(alignment, imagePosition, bounds.size(), imageSize(), naturalTitleSize());
    if (!shift.insets)
        return r;
    Rect result = applyInsets(r, imageEdgeInset);
    result.x += shift.offset.x;
    result.y += shift.offset.y;
    return result;
}

void MacButtonCell::drawTitle(QPainter& painter, const Rect& frame) const {
    const AttributedString text = displayTitle();
    if (text.isEmpty())
        return;
    const Size natural = naturalTitleSize();
    const double width = std::max(frame.width, natural.width);
    // This first layout only measures; the drawing rectangle depends on its height, and the text
    // is then laid out again at that rectangle's width.
    TextLayout used(text, titleOptions(font, width, alignment));
    const Rect drawing =
        titleDrawingRect(frame, used.usedSize().height, natural.height, image ? imageSize().height : 0);
    TextLayout layout(text, titleOptions(font, drawing.width, alignment));
    painter.save();
    // Without a disabled title of its own the title is dimmed, as the platform draws disabled text.
    if (!enabled && !isEnableCustomDisableTitle)
        painter.setOpacity(painter.opacity() * 0.5);
    layout.draw(painter, QPointF(drawing.x, drawing.y));
    painter.restore();
}

void MacButtonCell::drawInterior(QPainter& painter, const Rect& frame) const {
    if (backgroundImage && !backgroundImage->isNull()) {
        painter.save();
        painter.setOpacity(painter.opacity() * std::clamp(backgroundImageAlpha, 0.0, 1.0));
        painter.drawPixmap(toQt(frame), *backgroundImage, QRectF(backgroundImage->rect()));
        painter.restore();
    }
    if (image && !image->isNull() && imagePosition != ImagePosition::noImage) {
        painter.save();
        if (!enabled && imageDimsWhenDisabled)
            painter.setOpacity(painter.opacity() * 0.5);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The source rectangle is in the pixmap's own pixels and the target in layout units, so a
        // high-density image is scaled down here.
        painter.drawPixmap(toQt(imageRect(frame)), *image, QRectF(image->rect()));
        painter.restore();
    }
    // With imageOnly but no image set, the title is still drawn.
    if (!(image && imagePosition == ImagePosition::imageOnly))
        drawTitle(painter, titleRect(frame));
}

} // namespace Ruvane
