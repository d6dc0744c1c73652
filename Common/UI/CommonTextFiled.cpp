#include "Common/UI/CommonTextFiled.h"

#include "Common/UI/TextFieldInsertionPoint.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"

#include <QAction>
#include <QFocusEvent>
#include <QPainter>

CommonTextFiled::CommonTextFiled(QWidget* parent)
    : QLineEdit(parent),
      insertionPoint_(std::make_unique<TextFieldInsertionPoint>(*this, Colors::color_primary_normal.color())) {
    setFont(appFont(14, QFont::Normal));
    setFrame(false);
    setAutoFillBackground(true);
    setColours(Colors::N200.color(), Colors::N600.color());
    // The first change of the text in an editing pass shades the field.
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
        insertionPoint_->restartBlink();
        if (passOpen_ && !changed_) {
            changed_ = true;
            textDidBeginEditing();
        }
    });
    QObject::connect(this, &QLineEdit::cursorPositionChanged, this, [this] { insertionPoint_->restartBlink(); });
    QObject::connect(this, &QLineEdit::returnPressed, this, [this] {
        if (!passOpen_)
            return;
        textDidEndEditing();
        // Return ends the pass but the field keeps the focus, so the next one starts with it.
        if (focused_)
            beginPass();
    });
}

CommonTextFiled::~CommonTextFiled() = default;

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

QColor CommonTextFiled::insertionPointColor() const {
    return insertionPoint_->color();
}

bool CommonTextFiled::isInsertionPointShown() const {
    return insertionPoint_->isShown();
}

QRect CommonTextFiled::insertionPointRect() const {
    return TextFieldInsertionPoint::rectFor(cursorRect());
}

void CommonTextFiled::beginPass() {
    passOpen_ = true;
    changed_ = false;
    if (onFocusChange)
        onFocusChange(true);
}

void CommonTextFiled::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    focused_ = true;
    insertionPoint_->start();
    beginPass();
}

void CommonTextFiled::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    focused_ = false;
    insertionPoint_->stop();
    if (passOpen_)
        textDidEndEditing();
}

void CommonTextFiled::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    insertionPoint_->paint(painter, cursorRect());
}

void CommonTextFiled::textDidBeginEditing() {
    QPalette p = palette();
    p.setColor(QPalette::Base, Colors::N400.color());
    p.setColor(QPalette::Window, Colors::N400.color());
    setPalette(p);
}

void CommonTextFiled::textDidEndEditing() {
    passOpen_ = false;
    changed_ = false;
    setColours(Colors::N200.color(), Colors::N600.color());
    if (onFocusChange)
        onFocusChange(false);
}

CommonSearchTextFiled::CommonSearchTextFiled(QWidget* parent)
    : QLineEdit(parent),
      insertionPoint_(std::make_unique<TextFieldInsertionPoint>(*this, Colors::color_primary_normal.color())) {
    setClearButtonEnabled(true);
    addAction(QIcon(assetImage("icon_search_normal")), QLineEdit::LeadingPosition);
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString&) { insertionPoint_->restartBlink(); });
    QObject::connect(this, &QLineEdit::cursorPositionChanged, this, [this] { insertionPoint_->restartBlink(); });
    QObject::connect(this, &QLineEdit::returnPressed, this, [this] {
        if (!editing_)
            return;
        editing_ = false;
        if (onFocusChange)
            onFocusChange(false);
        // The focus stays: the next pass starts with it.
        if (focused_) {
            editing_ = true;
            if (onFocusChange)
                onFocusChange(true);
        }
    });
}

CommonSearchTextFiled::~CommonSearchTextFiled() = default;

QColor CommonSearchTextFiled::insertionPointColor() const {
    return insertionPoint_->color();
}

void CommonSearchTextFiled::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    focused_ = true;
    editing_ = true;
    insertionPoint_->start();
    if (onFocusChange)
        onFocusChange(true);
}

void CommonSearchTextFiled::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    focused_ = false;
    insertionPoint_->stop();
    if (!editing_)
        return;
    editing_ = false;
    if (onFocusChange)
        onFocusChange(false);
}

void CommonSearchTextFiled::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    insertionPoint_->paint(painter, cursorRect());
}
