#pragma once

#include <QLineEdit>
#include <QRect>
#include <vector>

// The path field's editor: one scrolling line whose text keeps clear of the icon and the picker, and which shows
// the arrow instead of the text cursor over those two areas.
class CustomCursorTextField final : public QLineEdit {
public:
    explicit CustomCursorTextField(QWidget* parent = nullptr);

    // Areas where the pointer is an arrow, in the field's coordinates.
    std::vector<QRect> buttonFrames;

    // Takes the current buttonFrames into account.
    void resetCursorRects();
    [[nodiscard]] Qt::CursorShape cursorShapeAt(QPoint point) const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QRect> arrowRects_;
};
