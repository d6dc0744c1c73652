#include "Module/Login/National/View/Login/LoginView.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Login/National/View/Login/AgreementText.h"
#include "Module/Login/National/View/Login/LoginAgreeView.h"
#include "Module/Login/National/View/Login/LoginTextField.h"
#include "Module/Login/National/View/Login/LoginTextFieldView.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/Login/National/ViewModel/SignInLinks.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacNavigationController.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

std::string withoutBlanks(const QString& value) {
    std::string plain = value.toStdString();
    std::erase(plain, ' ');
    return plain;
}

} // namespace

LoginView::LoginView(QWidget* parent) : SignInBackgroundView(parent) {
    logoImage_ = new Ruvane::ImageView(assetImage("icon_login_logo"), this);

    phoneInputView_ = new LoginTextFieldView(this);
    QPointer<LoginView> self(this);
    phoneInputView_->userDeleteText = [self] {
        if (self)
            self->updateConfirmButton();
    };
    LoginTextField* field = phoneInputView_->loginTextField();
    QObject::connect(field, &QLineEdit::textEdited, this, [this] { updateConfirmButton(); });
    field->installEventFilter(this);

    confirmButton_ = new LoginButton(this);
    confirmButton_->resize(316, 40);
    confirmButton_->setEnabled(false);
    confirmButton_->addTarget(this, &LoginView::clickConfirmButton);

    protocolButton_ = new Ruvane::MacButton(this);
    using State = Ruvane::MacButton::State;
    const auto image = [this](const char* name, State state) {
        protocolButton_->setImage(assetImage(name), state, Ruvane::ImagePosition::imageOnly);
    };
    image("icon_login_checkbox_off_normal", State::normal);
    image("icon_login_checkbox_off_hover", State::hover);
    image("icon_login_checkbox_off_active", State::active);
    image("icon_login_checkbox_on_normal", State::selected);
    image("icon_login_checkbox_on_active", State::selected | State::active);
    image("icon_login_checkbox_on_hover", State::selected | State::hover);
    protocolButton_->addTarget(this, &LoginView::clickProtocolConfirmButton);

    protocolLabel_ = new NSLabelClickableLinks(this);
    protocolLabel_->setMaximumNumberOfLines(3);
    AgreementText::applyLinkStyles(*protocolLabel_, Colors::Brand_Brand1.color(), Colors::Brand_Brand1_80.color(),
                                   Colors::Brand_Brand2.color());
    protocolLabel_->setAttributedStringValue(AgreementText::make(
        text(Localizable::LoginView::userPolicy()), appFont(12), Colors::color_login_title_agreen.color(),
        Colors::Brand_Brand1.color(),
        {
            {text(Localizable::LoginView::userProtocol()), text(SignInLinks::documentURL("licenseandservice"))},
            {text(Localizable::LoginView::privacyPolicy()), text(SignInLinks::documentURL("privacy"))},
            {text(Localizable::LoginView::childInfoProtocol()), text(SignInLinks::documentURL("kidprotect"))},
            {text(Localizable::LoginView::thirdPartyServices()), text(SignInLinks::documentURL("3rdshare"))},
        }));
    protocolLabel_->setClickableDelegate(this);

    bottomLabel_ = new MyLabel(this);
    bottomLabel_->setTextFont(appFont(12));
    bottomLabel_->setTextColor(Colors::N400.color());
    bottomLabel_->setAlignment(Qt::AlignHCenter);
    bottomLabel_->setStringValue(text(Localizable::LoginView::bottomLabel()));

    openLink = [](const QUrl& url) { SignInLinks::open(url.toString().toStdString()); };
    layoutSubviews();
}

LoginView::~LoginView() {
    protocolLabel_->setClickableDelegate(nullptr);
}

void LoginView::layoutSubviews() {
    const int w = width();
    const QSize logo = logoImage_->sizeHint();
    logoImage_->setGeometry((w - logo.width()) / 2, 66, logo.width(), logo.height());
    const int left = (w - 316) / 2;
    phoneInputView_->setGeometry(left, logoImage_->geometry().bottom() + 1 + 34, 316, 50);
    confirmButton_->setGeometry(left, phoneInputView_->geometry().bottom() + 1 + 24, 316, 40);
    protocolButton_->setGeometry(left, confirmButton_->geometry().bottom() + 1 + 24, 16, 16);
    const int textLeft = protocolButton_->geometry().right() + 1 + 8;
    protocolLabel_->setGeometry(textLeft, protocolButton_->y(), left + 316 - textLeft, 54);
    // The note wraps inside the button's width and grows upwards from its bottom margin.
    const int noteHeight = QFontMetrics(appFont(12))
                               .boundingRect(QRect(0, 0, 316, 1000), Qt::TextWordWrap, bottomLabel_->stringValue())
                               .height();
    bottomLabel_->setGeometry(left, height() - 20 - noteHeight, 316, noteHeight);
}

void LoginView::updateConfirmButton() {
    confirmButton_->setEnabled(!phoneInputView_->loginTextField()->text().isEmpty());
}

void LoginView::clickConfirmButton() {
    StatisticsEvent::report("click_login_next");
    auto& manager = LoginManager::shared();
    const QString typed = phoneInputView_->loginTextField()->text();
    manager.phoneNumber = withoutBlanks(typed);
    const bool valid = manager.isValidPhoneNumber(typed.toStdString());
    if (valid && protocolButton_->isSelected()) {
        if (loginTextFieldViewDelegate)
            loginTextFieldViewDelegate->didClickNextButton(*confirmButton_);
        return;
    }
    if (valid) {
        showAgreePopup();
        return;
    }
    if (loginTextFieldViewDelegate) {
        loginTextFieldViewDelegate->loginTextFieldViewToast().showToast(
            text(Localizable::LoginView::Toast::isValidPhone()), std::nullopt, this, true, ToastLevel::noIcon, 1, 24,
            true);
    }
}

void LoginView::clickProtocolConfirmButton() {
    protocolButton_->setSelected(!protocolButton_->isSelected());
}

void LoginView::showAgreePopup() {
    // The page this form belongs to, and the page stack it sits in.
    Ruvane::ViewController* page = nullptr;
    for (QWidget* w = this; w && !page; w = w->parentWidget())
        page = Ruvane::ViewController::owning(w);
    Ruvane::MacNavigationController* navigation = page ? page->macNavigationController() : nullptr;
    if (!navigation || popupController_)
        return;
    StatisticsEvent::report("$AppViewScreen", {{"$title", "login_policy"}});
    auto* agree = new LoginAgreeView;
    agree->setFixedSize(LoginAgreeView::kWidth, LoginAgreeView::kHeight);
    agree->openLink = openLink;
    auto input = std::make_shared<CommonPopupInput>();
    input->customView = agree;
    input->animationType = CommonPopupPresentAnimationType::alpha;
    input->isNeedExtendOutside = true;
    popupController_ = std::make_unique<CommonPopup>(input);
    QPointer<LoginView> self(this);
    popupController_->dismissFinishCallBack = [self] {
        // The pop-up is still running this callback: it is released on the next turn.
        DispatchQueue::main().async([self] {
            if (self)
                self->popupController_.reset();
        });
    };
    popupController_->show(*navigation);
    agree->hasAgree = [self] {
        if (!self)
            return;
        self->protocolButton_->setSelected(!self->protocolButton_->isSelected());
        self->closePopup();
        if (self->loginTextFieldViewDelegate)
            self->loginTextFieldViewDelegate->didClickNextButton(*self->confirmButton_);
    };
    agree->notAgree = [self] {
        if (self)
            self->closePopup();
    };
}

void LoginView::closePopup() {
    if (popupController_)
        popupController_->hide();
}

void LoginView::fillPhoneNumber(const std::string& regionCode, const std::string& phoneNumber, bool force) {
    LoginTextField* field = phoneInputView_->loginTextField();
    if (!force && !field->text().isEmpty())
        return;
    field->setText(text(phoneNumber));
    LoginManager::shared().regionCode.setValue(regionCode);
    updateConfirmButton();
    phoneInputView_->cleanButton()->show();
}

bool LoginView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == phoneInputView_->loginTextField() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The field never takes a line break; Return is Next while Next is possible.
            if (confirmButton_->isEnabled())
                clickConfirmButton();
            return true;
        }
    }
    return SignInBackgroundView::eventFilter(watched, event);
}

void LoginView::didClickLink(NSLabelClickableLinks&, const QString&, TextRange, const std::optional<QUrl>& url) {
    if (url && openLink)
        openLink(*url);
}

void LoginView::didClickOutsideLinks(NSLabelClickableLinks&) {
    clickProtocolConfirmButton();
}
