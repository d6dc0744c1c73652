#include "Module/Login/National/View/CodeInput/CodeInputView.h"

#include "Extension/AppFont.h"
#include "Extension/ViewBorder.h"
#include "Module/Login/National/View/CodeInput/CodeInputFormatter.h"
#include "Platform/DispatchQueue.h"
#include "Resources/ColorAssets.h"

#include <QKeyEvent>
#include <QPointer>

CodeInputTextField::CodeInputTextField(QWidget* parent) : CommonTextFiled(parent) {
    setFixedSize(kSize, kSize);
    setFont(appFont(20, QFont::Medium));
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    setValidator(new CodeInputFormatter(this));
    applyTextLook();
    applyInsertionPointColor();
    updateBorder();
}

void CodeInputTextField::applyTextLook() {
    QPalette p = palette();
    p.setColor(QPalette::Text, Colors::B000.color());
    // The box has no fill of its own: the page shows through, editing or not.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    setPalette(p);
}

void CodeInputTextField::applyInsertionPointColor() {
    QPalette p = palette();
    // The caret and selection follow the highlight colour.
    p.setColor(QPalette::Highlight, Colors::color_login_input_point_color.color());
    setPalette(p);
}

void CodeInputTextField::updateBorder() {
    removeBorder(*this, {RectEdge::bottom}, kBottomLineWidth);
    QColor line = Colors::B000.color();
    line.setAlphaF(line.alphaF() * kBottomLineOpacity);
    addBorder(*this, {RectEdge::bottom}, line, kBottomLineWidth);
}

void CodeInputTextField::focusInEvent(QFocusEvent* event) {
    CommonTextFiled::focusInEvent(event);
    applyInsertionPointColor();
}

void CodeInputTextField::textDidBeginEditing() {
    CommonTextFiled::textDidBeginEditing();
    applyTextLook();
    applyInsertionPointColor();
}

void CodeInputTextField::textDidEndEditing() {
    CommonTextFiled::textDidEndEditing();
    applyTextLook();
}

CodeInputView::CodeInputView(int count, QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < count; ++i) {
        auto* box = new CodeInputTextField(this);
        codeInputs_.push_back(box);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            textEdited(box);
            box->updateBorder();
        });
        QPointer<CodeInputView> row(this);
        box->onFocusChange = [row, box](bool focused) {
            if (!row || !focused)
                return;
            CodeInputTextField* target = row->currentInput();
            if (target == box)
                return;
            // After the click that moved the focus has been handled.
            QPointer<CodeInputTextField> next(target);
            DispatchQueue::main().async([next] {
                if (next)
                    next->setFocus(Qt::OtherFocusReason);
            });
        };
    }
}

void CodeInputView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (size_t i = 0; i < codeInputs_.size(); ++i)
        codeInputs_[i]->move(int(i) * kStep, (height() - CodeInputTextField::kSize) / 2);
}

CodeInputTextField* CodeInputView::currentInput() {
    for (auto* box : codeInputs_) {
        if (box->text().isEmpty()) {
            isComplete_ = false;
            return box;
        }
    }
    isComplete_ = true;
    return codeInputs_.empty() ? nullptr : codeInputs_.back();
}

void CodeInputView::textEdited(CodeInputTextField* box) {
    if (inputChangeCallBack)
        inputChangeCallBack();
    if (box->text().isEmpty())
        return;
    CodeInputTextField* next = currentInput();
    if (isComplete_)
        completeInput();
    else if (next)
        next->setFocus(Qt::OtherFocusReason);
}

void CodeInputView::deleteLastInput() {
    for (auto it = codeInputs_.rbegin(); it != codeInputs_.rend(); ++it) {
        if ((*it)->text().isEmpty())
            continue;
        (*it)->clear();
        (*it)->updateBorder();
        if (inputChangeCallBack)
            inputChangeCallBack();
        (*it)->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void CodeInputView::completeInput() {
    std::string code;
    for (auto* box : codeInputs_)
        code += box->text().toStdString();
    if (didCompleteInputCallBack)
        didCompleteInputCallBack(code);
}

bool CodeInputView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !dynamic_cast<CodeInputTextField*>(watched))
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        deleteLastInput();
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && insertNewlineCallBack) {
        insertNewlineCallBack();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
