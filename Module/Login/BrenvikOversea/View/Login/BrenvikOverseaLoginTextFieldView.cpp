#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaLoginTextFieldView.h"

#include "Extension/AppFont.h"
#include "Module/Login/BrenvikOversea/View/Login/EmailInputFormatter.h"
#include "Module/Login/National/View/Login/LoginTextField.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QPointer>

namespace {

using State = Ruvane::MacButton::State;

void setImage(Ruvane::MacButton& button, const char* name, State state) {
    button.setImage(assetImage(name), state, Ruvane::ImagePosition::imageOnly);
}

} // namespace

BrenvikOverseaLoginTextFieldView::BrenvikOverseaLoginTextFieldView(QWidget* parent) : BaseView(parent) {
    resize(kWidth, kHeight);
    cleanButton_ = new Ruvane::MacButton(this);
    setImage(*cleanButton_, "common_close_icon_normal", State::normal);
    setImage(*cleanButton_, "common_close_icon_hover", State::hover);
    setImage(*cleanButton_, "common_close_icon_active", State::active);
    cleanButton_->hide();
    cleanButton_->addTarget(this, &BrenvikOverseaLoginTextFieldView::clickDeleteButton);

    historyButton_ = new Ruvane::MacButton(this);
    // Selected (the list is open) looks the same as not selected.
    for (const State selected : {State{}, State::selected}) {
        setImage(*historyButton_, "icon_login_arrow_down_normal", selected.rawValue ? selected : State::normal);
        setImage(*historyButton_, "icon_login_arrow_down_hover", selected | State::hover);
        setImage(*historyButton_, "icon_login_arrow_down_active", selected | State::active);
    }
    historyButton_->addTarget(this, &BrenvikOverseaLoginTextFieldView::clickHistoryButton);

    loginTextField_ = new LoginTextField(this);
    loginTextField_->setFont(appFont(16));
    loginTextField_->setPlaceholderText(QString::fromStdString(Localizable::BrenvikOversea::Login::placeholder()));
    QPalette p = loginTextField_->palette();
    p.setColor(QPalette::PlaceholderText, Colors::color_login_input_holder_title.color());
    loginTextField_->setPalette(p);
    loginTextField_->setValidator(new EmailInputFormatter(loginTextField_));
    loginTextField_->loginTextFieldDelegate = this;

    bottomLine_ = new BaseView(this);
    bottomLine_->setWantsLayer(true);
    bottomLine_->setLayerBackgroundColor(Colors::color_login_input_bottom_line_normal.color());

    QPointer<BrenvikOverseaLoginTextFieldView> self(this);
    loginTextField_->onFocusChange = [self](bool focused) {
        if (self)
            self->focusChanged(focused);
    };
    layoutSubviews();
}

void BrenvikOverseaLoginTextFieldView::layoutSubviews() {
    const int h = height();
    const auto centred = [h](QWidget* w, int right) {
        const QSize size = w->sizeHint();
        w->setGeometry(right - size.width(), (h - size.height()) / 2, size.width(), size.height());
    };
    centred(historyButton_, width());
    // Without the arrow the clear button takes its place at the right edge.
    centred(cleanButton_, historyButton_->isHidden() ? width() : historyButton_->x() - 8);
    loginTextField_->setGeometry(2, 0, std::max(0, cleanButton_->x() - 8 - 2), h);
    bottomLine_->setGeometry(0, h - 1, width(), 1);
}

void BrenvikOverseaLoginTextFieldView::updateHistoryButton(bool isEmpty) {
    historyButton_->setHidden(isEmpty);
    layoutSubviews();
}

void BrenvikOverseaLoginTextFieldView::clickHistoryButton() {
    historyButton_->setSelected(!historyButton_->isSelected());
    if (loginTextFieldViewDelegate)
        loginTextFieldViewDelegate->didClickHistoryButton(*historyButton_);
}

void BrenvikOverseaLoginTextFieldView::clickDeleteButton() {
    loginTextField_->setText(QStringLiteral(" "));
    QPointer<BrenvikOverseaLoginTextFieldView> self(this);
    DispatchQueue::main().asyncAfter(kClearDelay, [self] {
        if (!self)
            return;
        self->loginTextField_->setText({});
        self->loginTextField_->setCursorPosition(0);
    });
    if (userDeleteText)
        userDeleteText();
    cleanButton_->hide();
}

void BrenvikOverseaLoginTextFieldView::loginTextFieldDidChange(const QString& text) {
    cleanButton_->setHidden(text.isEmpty());
}

void BrenvikOverseaLoginTextFieldView::focusChanged(bool focused) {
    QPalette p = loginTextField_->palette();
    p.setColor(QPalette::Text, Colors::color_login_input_text.color());
    loginTextField_->setPalette(p);
    bottomLine_->setLayerBackgroundColor(focused ? Colors::color_login_input_bottom_line_hight.color()
                                                 : Colors::color_login_input_bottom_line_normal.color());
}
