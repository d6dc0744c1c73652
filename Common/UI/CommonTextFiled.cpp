#include "Common/UI/CommonTextFiled.h"

#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"

#include <QAction>
#include <QFocusEvent>

CommonTextFiled::CommonTextFiled(QWidget* parent) : QLineEdit(parent) {
    setFont(appFont(14, QFont::Normal));
    setFrame(false);
    setAutoFillBackground(true);
    setColours(Colors::N200.color(), Colors::N600.color());
    // The first change of the text in an editing pass shades the field.
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
        if (editing_ && !changed_) {
            changed_ = true;
            textDidBeginEditing();
        }
    });
    QObject::connect(this, &QLineEdit::returnPressed, this, [this] {
        if (editing_)
            textDidEndEditing();
    });
}

void CommonTextFiled::setColours(const QColor& text, const QColor& background) {
    QPalette p = palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Window, background);
    setPalette(p);
}

QColor CommonTextFiled::textColor() const {
    return palette().color(QPalette::Text);
}

QColor CommonTextFiled::backgroundColor() const {
    return palette().color(QPalette::Base);
}

void CommonTextFiled::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    editing_ = true;
    changed_ = false;
    if (onFocusChange)
        onFocusChange(true);
}

void CommonTextFiled::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (editing_)
        textDidEndEditing();
}

void CommonTextFiled::textDidBeginEditing() {
    QPalette p = palette();
    p.setColor(QPalette::Base, Colors::N400.color());
    p.setColor(QPalette::Window, Colors::N400.color());
    setPalette(p);
}

void CommonTextFiled::textDidEndEditing() {
    editing_ = false;
    changed_ = false;
    setColours(Colors::N200.color(), Colors::N600.color());
    if (onFocusChange)
        onFocusChange(false);
}

CommonSearchTextFiled::CommonSearchTextFiled(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
    addAction(QIcon(assetImage("icon_search_normal")), QLineEdit::LeadingPosition);
    QObject::connect(this, &QLineEdit::returnPressed, this, [this] {
        if (editing_) {
            editing_ = false;
            if (onFocusChange)
                onFocusChange(false);
        }
    });
}

void CommonSearchTextFiled::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    editing_ = true;
    if (onFocusChange)
        onFocusChange(true);
}

void CommonSearchTextFiled::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!editing_)
        return;
    editing_ = false;
    if (onFocusChange)
        onFocusChange(false);
}
