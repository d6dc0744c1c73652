#pragma once

#include <QLineEdit>
#include <QRect>
#include <functional>
#include <vector>

// The device-id and access-code field of the assistance pages: a rounded white outline with a grey rim, its text
// kept in the cell's fixed rectangle, and the arrow cursor over the small buttons its owner puts at its right end.
class AssistanceTextField final : public QLineEdit {
public:
    explicit AssistanceTextField(QWidget* parent = nullptr);

    double cornerRadius = 5;
    // Where the owner's buttons lie, in the field's coordinates.
    std::vector<QRect> buttonFrames;
    std::function<void()> becomeFirstResponderBlock;
    // Text an input method is composing counts as the field's text for its placeholder; told on every change.
    [[nodiscard]] bool isComposing() const { return composing_; }
    std::function<void()> composingChanged;

    // Replaces the cursor areas after the owner changed buttonFrames.
    void resetCursorRects();
    // The arrow over a button area, the text cursor elsewhere.
    [[nodiscard]] Qt::CursorShape cursorAt(QPoint point) const;
    // A rim too small for two corners is a plain rectangle.
    [[nodiscard]] static bool drawsRoundedOutline(QSizeF size, double cornerRadius);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTextRect();

    bool composing_ = false;
};
