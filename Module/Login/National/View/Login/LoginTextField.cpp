#include "Module/Login/National/View/Login/LoginTextField.h"

#include "Extension/AppFont.h"
#include "Module/Login/National/View/Login/LoginTextFieldViewDelegate.h"
#include "Resources/ColorAssets.h"

#include <QFontMetrics>

LoginTextField::LoginTextField(QWidget* parent, std::unique_ptr<LoginTextFieldCell> cell)
    : CommonTextFiled(parent), cell_(cell ? std::move(cell) : std::make_unique<LoginTextFieldCell>()) {
    setFont(appFont(16, QFont::Medium));
    setFrame(false);
    QPalette p = palette();
    p.setColor(QPalette::Text, Colors::color_login_input_text.color());
    // The caret and selection follow the highlight colour.
    p.setColor(QPalette::Highlight, Colors::color_login_input_point_color.color());
    setPalette(p);
    setClearBackground();
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (loginTextFieldDelegate)
            loginTextFieldDelegate->loginTextFieldDidChange(text);
    });
    applyCell();
}

QRect LoginTextField::textFrame() const {
    return cell_->adjustedTextFrame(rect(), QFontMetrics(font()).height());
}

void LoginTextField::applyCell() {
    const QRect frame = textFrame();
    setTextMargins(frame.left(), frame.top(), width() - frame.right() - 1, height() - frame.bottom() - 1);
}

void LoginTextField::resizeEvent(QResizeEvent* event) {
    CommonTextFiled::resizeEvent(event);
    applyCell();
}

void LoginTextField::setClearBackground() {
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    setPalette(p);
}

void LoginTextField::textDidBeginEditing() {
    CommonTextFiled::textDidBeginEditing();
    setClearBackground();
}

void LoginTextField::textDidEndEditing() {
    CommonTextFiled::textDidEndEditing();
    setClearBackground();
    // The base resets the text colour for its own fields; sign-in fields keep theirs.
    QPalette p = palette();
    p.setColor(QPalette::Text, Colors::color_login_input_text.color());
    setPalette(p);
}
