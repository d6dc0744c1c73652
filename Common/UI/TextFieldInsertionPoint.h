#pragma once

#include <QColor>
#include <QRect>
#include <memory>

class QLineEdit;
class QPainter;
class Timer;

// Draws a line edit's insertion point in a colour of our own. The toolkit draws it by inverting what lies under it,
// so the field's own one is made zero wide and this one is drawn over the text, blinking on the dispatch clock.
class TextFieldInsertionPoint final {
public:
    TextFieldInsertionPoint(QLineEdit& field, QColor color);
    ~TextFieldInsertionPoint();
    TextFieldInsertionPoint(const TextFieldInsertionPoint&) = delete;
    TextFieldInsertionPoint& operator=(const TextFieldInsertionPoint&) = delete;

    [[nodiscard]] const QColor& color() const { return color_; }
    // Shown from now on, blinking from the start; hidden and still when stopped.
    void start();
    void stop();
    // Makes it visible again, as typing and moving it do.
    void restartBlink();
    [[nodiscard]] bool isShown() const { return running_ && on_; }
    // Where it is drawn, in the field's coordinates; `cursorRect` is the field's own (zero wide) cursor rectangle.
    [[nodiscard]] static QRect rectFor(const QRect& cursorRect);
    void paint(QPainter& painter, const QRect& cursorRect) const;

private:
    QLineEdit& field_;
    QColor color_;
    bool running_ = false;
    bool on_ = false;
    std::unique_ptr<Timer> blink_;
};
