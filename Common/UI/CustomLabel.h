#pragma once

#include "Ruvane/Geometry.h"
#include "Ruvane/TextField.h"

// Where a CustomLabel puts its text: the title rectangle moved down by half its spare height, height unchanged,
// so the text sits centred vertically.
class CustomLabelCell {
public:
    // Horizontal padding of the title rectangle inside the bounds.
    static constexpr double kPadding = 2;

    [[nodiscard]] static Ruvane::Rect titleRect(const Ruvane::Rect& bounds);
    [[nodiscard]] static Ruvane::Rect centredRect(const Ruvane::Rect& titleRect, double textHeight);
};

// A label whose text is centred vertically in its title rectangle. Not editable, selectable or bordered.
class CustomLabel : public Ruvane::TextField {
public:
    explicit CustomLabel(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    // Top-left of the laid-out text in the label's coordinates, and the width it is laid out at.
    [[nodiscard]] QPointF textOrigin() const;
    [[nodiscard]] double textWidth() const;

protected:
    void draw(QPainter& painter) override;
};
