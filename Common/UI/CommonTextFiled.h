#pragma once

#include <QLineEdit>
#include <functional>

// A text field in the application's font and colours that shades its background while its text is being edited
// and reports focus through a closure: true when it takes the focus, false when editing ends.
class CommonTextFiled : public QLineEdit {
public:
    explicit CommonTextFiled(QWidget* parent = nullptr);

    std::function<void(bool focused)> onFocusChange;

    [[nodiscard]] QColor textColor() const;
    [[nodiscard]] QColor backgroundColor() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    virtual void textDidBeginEditing();
    virtual void textDidEndEditing();

private:
    void setColours(const QColor& text, const QColor& background);

    bool editing_ = false;
    bool changed_ = false;
};

// A search field with the platform's search look; it only adds the focus closure.
class CommonSearchTextFiled : public QLineEdit {
public:
    explicit CommonSearchTextFiled(QWidget* parent = nullptr);

    std::function<void(bool focused)> onFocusChange;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool editing_ = false;
};
