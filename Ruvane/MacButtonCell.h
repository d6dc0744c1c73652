#pragma once

#include "Ruvane/AttributedString.h"
#include "Ruvane/Geometry.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <optional>

class QPainter;

namespace Ruvane {

enum class ImagePosition {
    noImage,
    imageOnly,
    imageLeft,
    imageRight,
    imageBelow,
    imageAbove,
    imageOverlaps,
    imageLeading,
    imageTrailing
};

// Draws a MacButton: a stretched background image with its own opacity, then the image and the title in
// rectangles shrunk by edge insets. An image and a title of a centred button stay centred as a group. A disabled
// title is dimmed unless the button supplies its own disabled title. Rectangles are top-down, in the button's
// coordinates.
class MacButtonCell {
public:
    explicit MacButtonCell(QString text = {});

    EdgeInsets titleEdgeInset;
    EdgeInsets imageEdgeInset;
    bool isEnableCustomDisableTitle = false;
    std::optional<QPixmap> backgroundImage;
    double backgroundImageAlpha = 1.0;
    bool imageDimsWhenDisabled = true;

    // What the button shows, handed over by the button.
    AttributedString attributedTitle;
    QString title;
    QFont font;
    std::optional<QPixmap> image;
    ImagePosition imagePosition = ImagePosition::noImage;
    Qt::Alignment alignment = Qt::AlignHCenter;
    bool enabled = true;

    // The size the title takes laid out at `width`; zero for an empty title.
    [[nodiscard]] Size titleSize(double width) const;
    [[nodiscard]] Rect titleRect(const Rect& bounds) const;
    [[nodiscard]] Rect imageRect(const Rect& bounds) const;
    void drawInterior(QPainter& painter, const Rect& frame) const;

    // The cell's inset rule: x + left, y − bottom, width − left − right, height − top − bottom.
    [[nodiscard]] static Rect applyInsets(const Rect& r, const EdgeInsets& insets);
    struct ImageShift {
        Point offset;
        bool insets = true;
    };
    // How the image moves towards a centred title: half the free space along the image's side.
    [[nodiscard]] static ImageShift imageShift(Qt::Alignment alignment, ImagePosition position, Size bounds, Size image,
                                               Size title);
    // The title's drawing rectangle: moved up by a quarter of the difference between its natural height and its
    // laid-out height, and shortened by as much.
    [[nodiscard]] static Rect titleDrawingRect(const Rect& frame, double usedHeight, double naturalHeight,
                                               double imageHeight);

private:
    [[nodiscard]] AttributedString displayTitle() const;
    [[nodiscard]] Size imageSize() const;
    [[nodiscard]] Size naturalTitleSize() const;
    [[nodiscard]] Rect baseImageRect(const Rect& bounds) const;
    [[nodiscard]] Rect baseTitleRect(const Rect& bounds) const;
    void drawTitle(QPainter& painter, const Rect& frame) const;
};

} // namespace Ruvane
