#pragma once

#include <QColor>
#include <QLineEdit>
#include <functional>
#include <memory>

class QProxyStyle;

// The one-line search field of the application list. It reports every edit of its text and every gain or loss of
// the focus, and draws its caret in the list's accent colour while it has the focus.
class ApplictaionSearchTextField final : public QLineEdit {
public:
    explicit ApplictaionSearchTextField(QWidget* parent = nullptr);
    ~ApplictaionSearchTextField() override;

    // The whole text after every edit by the user; text set by the program is not reported.
    std::function<void(const QString& text)> inputUpdate;
    // True when the field takes the focus, false when editing ends.
    std::function<void(bool focused)> onFocusChange;

    [[nodiscard]] const QColor& insertionPointColor() const { return insertionPointColor_; }
    [[nodiscard]] QColor textColor() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void textDidChange(const QString& text);
    void textDidBeginEditing();
    void textDidEndEditing();
    void setTextColor(const QColor& color);

    std::unique_ptr<QProxyStyle> caretStyle_;
    QColor insertionPointColor_;
    bool editing_ = false;
};
