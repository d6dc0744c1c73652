#include "Module/Login/National/View/Login/LoginTextFieldView.h"

#include "Extension/AppFont.h"
#include "Module/Login/National/View/Login/LoginTextField.h"
#include "Module/Login/National/View/Login/PhoneNumberFormatter.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QPointer>

namespace {

using State = Ruvane::MacButton::State;

void setImages(Ruvane::MacButton& button, const char* normal, const char* hover, const char* active) {
    button.setImage(assetImage(normal), State::normal, Ruvane::ImagePosition::imageOnly);
    button.setImage(assetImage(hover), State::hover, Ruvane::ImagePosition::imageOnly);
    button.setImage(assetImage(active), State::active, Ruvane::ImagePosition::imageOnly);
}

} // namespace

LoginTextFieldView::LoginTextFieldView(QWidget* parent) : BaseView(parent) {
    resize(kWidth, kHeight);
    regionSelectButton_ = new Ruvane::MacButton(this);
    regionSelectButton_->setButtonFont(appFont(16, QFont::Medium));
    for (const State state : {State::normal, State::hover, State::active})
        regionSelectButton_->setTitleColor(Colors::color_login_input_country_title.color(), state);
    regionSelectButton_->setImage(assetImage("icon_login_arrow_down_normal"), State::normal,
                                  Ruvane::ImagePosition::imageTrailing);
    regionSelectButton_->setImage(assetImage("icon_login_arrow_down_hover"), State::hover,
                                  Ruvane::ImagePosition::imageTrailing);
    regionSelectButton_->setImage(assetImage("icon_login_arrow_down_active"), State::active,
                                  Ruvane::ImagePosition::imageTrailing);
    regionSelectButton_->setImageEdgeInset({0, 2, 0, 0});
    setRegionTitle(LoginManager::shared().regionCode.value());
    regionSelectButton_->addTarget(this, &LoginTextFieldView::clickRegionButton);

    cleanButton_ = new Ruvane::MacButton(this);
    setImages(*cleanButton_, "common_close_icon_normal", "common_close_icon_hover", "common_close_icon_active");
    cleanButton_->hide();
    cleanButton_->addTarget(this, &LoginTextFieldView::clickDeleteButton);

    historyButton_ = new Ruvane::MacButton(this);
    setImages(*historyButton_, "icon_login_arrow_down_normal", "icon_login_arrow_down_hover",
              "icon_login_arrow_down_active");
    historyButton_->setImage(assetImage("icon_login_arrow_down_normal"), State::selected,
                             Ruvane::ImagePosition::imageOnly);
    historyButton_->setImage(assetImage("icon_login_arrow_down_hover"), State::selected | State::hover,
                             Ruvane::ImagePosition::imageOnly);
    historyButton_->setImage(assetImage("icon_login_arrow_down_active"), State::selected | State::active,
                             Ruvane::ImagePosition::imageOnly);
    historyButton_->addTarget(this, &LoginTextFieldView::clickHistoryButton);

    loginTextField_ = new LoginTextField(this);
    loginTextField_->setPlaceholderText(QString::fromStdString(Localizable::LoginView::phoneNumber()));
    QPalette p = loginTextField_->palette();
    p.setColor(QPalette::PlaceholderText, Colors::color_login_input_holder_title.color());
    loginTextField_->setPalette(p);
    loginTextField_->setValidator(new PhoneNumberFormatter(loginTextField_));
    loginTextField_->loginTextFieldDelegate = this;

    bottomLine_ = new BaseView(this);
    bottomLine_->setWantsLayer(true);
    bottomLine_->setLayerBackgroundColor(Colors::color_login_input_bottom_line_normal.color());

    QPointer<LoginTextFieldView> self(this);
    LoginManager::shared().regionCode.addObserver([self](const std::string& code) {
        if (!self)
            return;
        self->setRegionTitle(code);
        self->regionSelectButton_->setButtonState(State::normal);
        self->layoutSubviews();
    });
    loginTextField_->onFocusChange = [self](bool focused) {
        if (self)
            self->focusChanged(focused);
    };
    layoutSubviews();
}

void LoginTextFieldView::setRegionTitle(const std::string& code) {
    regionSelectButton_->setTitle(QString::fromStdString("+" + code), State::normal);
}

void LoginTextFieldView::layoutSubviews() {
    const int h = height();
    const auto centred = [h](QWidget* w, int x) {
        const QSize size = w->sizeHint();
        w->setGeometry(x, (h - size.height()) / 2, size.width(), size.height());
    };
    centred(regionSelectButton_, 0);
    const QSize arrow = historyButton_->sizeHint();
    centred(historyButton_, width() - arrow.width());
    // Without the arrow the clear button takes its place at the right edge.
    const int cleanRight = historyButton_->isHidden() ? width() : historyButton_->x() - 8;
    centred(cleanButton_, cleanRight - cleanButton_->sizeHint().width());
    const int left = regionSelectButton_->geometry().right() + 1 + 12;
    loginTextField_->setGeometry(left, 0, std::max(0, cleanButton_->x() - left), h);
    bottomLine_->setGeometry(0, h - 1, width(), 1);
}

void LoginTextFieldView::updateHistoryButton(bool isEmpty) {
    historyButton_->setHidden(isEmpty);
    layoutSubviews();
}

void LoginTextFieldView::clickRegionButton() {
    if (loginTextFieldViewDelegate)
        loginTextFieldViewDelegate->didClickRegionButton(*regionSelectButton_);
}

void LoginTextFieldView::clickHistoryButton() {
    historyButton_->setSelected(!historyButton_->isSelected());
    if (loginTextFieldViewDelegate)
        loginTextFieldViewDelegate->didClickHistoryButton(*historyButton_);
}

void LoginTextFieldView::clickDeleteButton() {
    loginTextField_->setText({});
    if (userDeleteText)
        userDeleteText();
    cleanButton_->hide();
}

void LoginTextFieldView::loginTextFieldDidChange(const QString& text) {
    cleanButton_->setHidden(text.isEmpty());
}

void LoginTextFieldView::focusChanged(bool focused) {
    QPalette p = loginTextField_->palette();
    p.setColor(QPalette::Text, Colors::color_login_input_text.color());
    loginTextField_->setPalette(p);
    bottomLine_->setLayerBackgroundColor(focused ? Colors::color_login_input_bottom_line_hight.color()
                                                 : Colors::color_login_input_bottom_line_normal.color());
}
