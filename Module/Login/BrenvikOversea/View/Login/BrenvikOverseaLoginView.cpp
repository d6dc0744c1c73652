#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaLoginView.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/DefaultButton.h"
#include "Extension/AppFont.h"
#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaLoginTextFieldView.h"
#include "Module/Login/BrenvikOversea/View/Login/EmailInputRules.h"
#include "Module/Login/National/View/Login/AgreementText.h"
#include "Module/Login/National/View/Login/LoginTextField.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/Login/National/ViewModel/SignInLinks.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"

#include <QPointer>

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

BrenvikOverseaLoginView::BrenvikOverseaLoginView(QWidget* parent) : SignInBackgroundView(parent) {
    logoImage_ = new Ruvane::ImageView(assetImage("brenvik_oversea_icon_login_logo"), this);
    emailInputView_ = new BrenvikOverseaLoginTextFieldView(this);
    QPointer<BrenvikOverseaLoginView> self(this);
    emailInputView_->userDeleteText = [self] {
        // The field empties a moment later; the button follows the end state now.
        if (self)
            self->confirmButton_->setEnabled(false);
    };
    QObject::connect(emailInputView_->loginTextField(), &QLineEdit::textEdited, this,
                     [this] { updateConfirmButton(); });

    confirmButton_ = new BrenvikOverseaLoginButton(this);
    confirmButton_->resize(316, 40);
    confirmButton_->setEnabled(false);
    confirmButton_->addTarget(this, &BrenvikOverseaLoginView::clickConfirmButton);

    protocolLabel_ = new NSLabelClickableLinks(this);
    protocolLabel_->setMaximumNumberOfLines(2);
    AgreementText::applyLinkStyles(*protocolLabel_, Colors::color_login_link_title_normal.color(),
                                   Colors::color_login_link_title_hover.color(),
                                   Colors::color_login_link_title_click.color());
    protocolLabel_->setAttributedStringValue(
        AgreementText::make(text(Localizable::BrenvikOversea::Login::userPolicy()), appFont(12),
                            Colors::color_login_title_agreen.color(), Colors::color_login_link_title_normal.color(),
                            {
                                {text(Localizable::BrenvikOversea::Login::privacyPolicy()),
                                 text(SignInLinks::webPageURL("/license/privacy-policy.html"))},
                                {text(Localizable::BrenvikOversea::Login::thirdPartyServices()),
                                 text(SignInLinks::webPageURL("/license/third-party-services.html"))},
                            }));
    protocolLabel_->setClickableDelegate(this);

    openLink = [](const QUrl& url) { SignInLinks::open(url.toString().toStdString()); };
    layoutSubviews();
}

BrenvikOverseaLoginView::~BrenvikOverseaLoginView() {
    protocolLabel_->setClickableDelegate(nullptr);
}

void BrenvikOverseaLoginView::layoutSubviews() {
    const int w = width();
    const QSize logo = logoImage_->sizeHint();
    logoImage_->setGeometry((w - logo.width()) / 2, 69, logo.width(), logo.height());
    const int left = (w - 316) / 2;
    emailInputView_->setGeometry(left, logoImage_->geometry().bottom() + 1 + 52, 316, 50);
    confirmButton_->setGeometry(left, emailInputView_->geometry().bottom() + 1 + 24, 316, 40);
    protocolLabel_->setGeometry(left, confirmButton_->geometry().bottom() + 1 + 12, 316, 36);
}

void BrenvikOverseaLoginView::updateConfirmButton() {
    confirmButton_->setEnabled(!emailInputView_->loginTextField()->text().isEmpty());
}

void BrenvikOverseaLoginView::clickConfirmButton() {
    StatisticsEvent::report("click_login_getvc");
    const std::string typed = emailInputView_->loginTextField()->text().toStdString();
    std::string plain = typed;
    std::erase(plain, ' ');
    LoginManager::shared().email = plain;
    if (!loginTextFieldViewDelegate)
        return;
    if (EmailInputRules::isValidEmail(typed)) {
        loginTextFieldViewDelegate->didClickNextButton(*confirmButton_);
        return;
    }
    loginTextFieldViewDelegate->loginTextFieldViewToast().showToast(
        text(Localizable::BrenvikOversea::Login::isValidEmail()), std::nullopt, this, true, ToastLevel::noIcon, 1, 24,
        true);
}

void BrenvikOverseaLoginView::fillEmail(const std::string& email, bool force) {
    auto* field = emailInputView_->loginTextField();
    if (!force && !field->text().isEmpty())
        return;
    field->setText(text(email));
    updateConfirmButton();
    emailInputView_->cleanButton()->show();
}

void BrenvikOverseaLoginView::didClickLink(NSLabelClickableLinks&, const QString&, TextRange,
                                           const std::optional<QUrl>& url) {
    if (url && openLink)
        openLink(*url);
}
