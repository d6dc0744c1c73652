#pragma once

#include <QColor>
#include <QLineEdit>
#include <functional>
#include <memory>

class TextFieldInsertionPoint;

// A text field in the application's font and colours that shades its background while its text is being edited
// and reports focus through a closure: true when it takes the focus, false when editing ends. Its insertion point
// takes the primary colour.
//
// An editing pass starts when the field takes the focus and ends at Return or when the focus leaves. Return keeps
// the focus, so a new pass starts at once: typing shades the field again and leaving reports the end again.
class CommonTextFiled : public QLineEdit {
public:
    explicit CommonTextFiled(QWidget* parent = nullptr);
    ~CommonTextFiled() override;

    std::function<void(bool focused)> onFocusChange;

    [[nodiscard]] QColor textColor() const;
    [[nodiscard]] QColor backgroundColor() const;
    [[nodiscard]] QColor insertionPointColor() const;
    // Whether the insertion point is drawn now (it blinks while the field has the focus), and where.
    [[nodiscard]] bool isInsertionPointShown() const;
    [[nodiscard]] QRect insertionPointRect() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void textDidBeginEditing();
    virtual void textDidEndEditing();

private:
    void setColours(const QColor& text, const QColor& background);
    void beginPass();

    // The field as far as its own focus events tell: a pass is open while it holds the focus and has not ended.
    bool focused_ = false;
    bool passOpen_ = false;
    bool changed_ = false;
    std::unique_ptr<TextFieldInsertionPoint> insertionPoint_;
};

// A search field with the platform's search look; it only adds the focus closure and the insertion point's colour.
class CommonSearchTextFiled : public QLineEdit {
public:
    explicit CommonSearchTextFiled(QWidget* parent = nullptr);
    ~CommonSearchTextFiled() override;

    std::function<void(bool focused)> onFocusChange;

    [[nodiscard]] QColor insertionPointColor() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool focused_ = false;
    bool editing_ = false;
    std::unique_ptr<TextFieldInsertionPoint> insertionPoint_;
};
