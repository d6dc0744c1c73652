#pragma once

#include "Ruvane/Geometry.h"

#include <Qt>

class QPainter;
namespace Ruvane {
class TextField;
}

// Measures and draws the text of a MyLabel.
class MyLabelCell {
public:
    explicit MyLabelCell(const Ruvane::TextField& field) : field_(field) {}

    [[nodiscard]] int maximumNumberOfLines() const { return maximumNumberOfLines_; }
    void setMaximumNumberOfLines(int lines) { maximumNumberOfLines_ = lines; }

    // The used size of the text laid out at `width` within the line limit.
    [[nodiscard]] Ruvane::Size textSize(double width) const;
    // Where the text box goes in a cell of the given size (top-down): flush left, flush right, or centred.
    [[nodiscard]] static Ruvane::Point boxOrigin(Qt::Alignment alignment, Ruvane::Size cell, Ruvane::Size box);
    void drawInterior(QPainter& painter, Ruvane::Size cellSize) const;

private:
    const Ruvane::TextField& field_;
    int maximumNumberOfLines_ = 0;
};
