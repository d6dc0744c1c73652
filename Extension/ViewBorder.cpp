/*
 * Draws borders as child widgets laid over a view, one for each expanded edge. The lines are found
 * again among the view's children, so no separate list is kept. Removal recognises a line by its
 * exact frame, computed from the edge, the view's size and the width.
 */
#include "Extension/ViewBorder.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {

class BorderLine final : public QWidget {
public:
    BorderLine(QWidget& parent, GeometryRect frame, QColor color) : QWidget(&parent), frame_(frame), color_(color) {
        // The line lies above the view's content, so clicks must pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Widget geometry is whole, so it grows outwards around the frame: x 9.5 with width 0.5
        // gives left 9 and width 1, and painting starts at 0.5.
        const int left = int(std::floor(frame.x));
        const int top = int(std::floor(frame.y));
        setGeometry(left, top, int(std::ceil(frame.x + frame.width)) - left,
                    int(std::ceil(frame.y + frame.height)) - top);
    }

    [[nodiscard]] const GeometryRect& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(frame_.x - x(), frame_.y - y(), frame_.width, frame_.height), color_);
    }

private:
    GeometryRect frame_;
    QColor color_;
};

std::vector<BorderLine*> lines(const QWidget& view) {
    std::vector<BorderLine*> result;
    for (QObject* child : view.children()) {
        // The class has no Q_OBJECT macro, so qobject_cast cannot be used.
        if (auto* line = dynamic_cast<BorderLine*>(child)) {
            result.push_back(line);
        }
    }
    return result;
}

GeometrySize sizeOf(const QWidget& view) {
    return {double(view.width()), double(view.height())};
}

} // namespace

void addBorder(QWidget& view, const std::vector<RectEdge>& edges, const QColor& color, double width) {
    for (RectEdge edge : expandEdges(edges)) {
        auto* line = new BorderLine(view, borderFrame(edge, sizeOf(view), width), color);
        // A child added to a view already on screen stays hidden until shown.
        line->show();
        line->raise();
    }
}

void removeBorder(QWidget& view, const std::vector<RectEdge>& edges, double width) {
    const auto expanded = expandEdges(edges);
    // lines() returns its own list, so deleting a child does not disturb this loop.
    for (BorderLine* line : lines(view)) {
        for (RectEdge edge : expanded) {
            if (line->frame() == borderFrame(edge, sizeOf(view), width)) {
                delete line;
                // The line is gone, so its frame must not be compared again.
                break;
            }
        }
    }
}

std::vector<GeometryRect> borderFrames(const QWidget& view) {
    std::vector<GeometryRect> frames;
    for (const BorderLine* line : lines(view)) {
        frames.push_back(line->frame());
    }
    return frames;
}
