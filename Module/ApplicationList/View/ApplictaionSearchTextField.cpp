#include "Module/ApplicationList/View/ApplictaionSearchTextField.h"

#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QFocusEvent>
#include <QPainter>
#include <QProxyStyle>

namespace {

// Hides the platform caret so the field can draw its own in the accent colour.
class HiddenCaretStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

constexpr int kCaretWidth = 1;

} // namespace

ApplictaionSearchTextField::ApplictaionSearchTextField(QWidget* parent)
    : QLineEdit(parent), caretStyle_(std::make_unique<HiddenCaretStyle>()) {
    setStyle(caretStyle_.get());
    const QFont font = appFont(14, QFont::Normal);
    setFont(font);
    setTextColor(Colors::color_application_list_search_text.color());
    setFrame(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::PlaceholderText, Colors::color_application_list_search_placeholder.color());
    setPalette(p);
    setPlaceholderText(QString::fromStdString(Localizable::Application::Search::gameOrApplication()));
    insertionPointColor_ = Colors::color_login_input_point_color.color();
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { textDidChange(text); });
    QObject::connect(this, &QLineEdit::returnPressed, this, [this] {
        if (editing_)
            textDidEndEditing();
    });
}

ApplictaionSearchTextField::~ApplictaionSearchTextField() {
    // The style must outlive the widget's use of it.
    setStyle(nullptr);
}

QColor ApplictaionSearchTextField::textColor() const {
    return palette().color(QPalette::Text);
}

void ApplictaionSearchTextField::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void ApplictaionSearchTextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (editing_)
        return;
    editing_ = true;
    textDidBeginEditing();
    if (onFocusChange)
        onFocusChange(true);
}

void ApplictaionSearchTextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window or the sort-order pop-up taking the keyboard for a while does not end the search edit.
    const auto reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (editing_)
        textDidEndEditing();
}

void ApplictaionSearchTextField::textDidChange(const QString& text) {
    if (inputUpdate)
        inputUpdate(text);
}

void ApplictaionSearchTextField::textDidBeginEditing() {
    insertionPointColor_ = Colors::color_login_input_point_color.color();
    QLineEdit::update();
}

void ApplictaionSearchTextField::textDidEndEditing() {
    editing_ = false;
    if (onFocusChange)
        onFocusChange(false);
    setTextColor(Colors::B000.color());
}

void ApplictaionSearchTextField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!hasFocus() || isReadOnly())
        return;
    QPainter painter(this);
    const QRect caret = cursorRect();
    painter.fillRect(QRect(caret.center().x(), caret.top(), kCaretWidth, caret.height()), insertionPointColor_);
}
