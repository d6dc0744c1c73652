#include "Module/Login/National/Controller/LoginViewController.h"

#include "Common/UI/BaseView.h"
#include "Module/Login/National/Controller/CodeInputViewController.h"
#include "Module/Login/National/Controller/RegionSelectViewController.h"
#include "Module/Login/National/View/Login/LoginTextField.h"
#include "Module/Login/National/View/Login/LoginTextFieldView.h"
#include "Module/Login/National/View/Login/LoginView.h"
#include "Module/Login/National/View/Login/PhoneNumberHistoryView.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/MacNavigationController.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

// The page's own ground: a click on it, past every control, closes the list and ends editing.
class LoginPageView final : public BaseView {
public:
    explicit LoginPageView(LoginViewController& page) : page_(&page) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        BaseView::mousePressEvent(event);
        if (page_)
            page_->mouseDown();
    }

private:
    QPointer<LoginViewController> page_;
};

} // namespace

LoginViewController::LoginViewController() = default;
LoginViewController::~LoginViewController() = default;

void LoginViewController::loadView() {
    auto* root = new LoginPageView(*this);
    root->setWantsLayer(true);
    root->setLayerBackgroundColor(Colors::B500.color());
    root->resize(kWidth, kHeight);
    setView(root);
}

LoginView* LoginViewController::loginView() {
    if (!loginView_) {
        loginView_ = new LoginView(view());
        loginView_->setGeometry(view()->rect());
        loginView_->loginTextFieldViewDelegate = this;
        loginView_->phoneInputView()->loginTextFieldViewDelegate = this;
    }
    return loginView_;
}

PhoneNumberHistoryView* LoginViewController::historyView() {
    if (!historyView_) {
        historyView_ = new PhoneNumberHistoryView(view());
        historyView_->setAlphaValue(0);
        historyView_->hide();
        QPointer<LoginViewController> self(this);
        historyView_->didClickHistory = [self](const HistoryPhoneNumber& entry) {
            if (self)
                self->didPickHistory(entry);
        };
        historyView_->historyIsEmpty = [self] {
            if (self)
                self->historyBecameEmpty();
        };
    }
    return historyView_;
}

bool LoginViewController::isHistoryOpen() const {
    return historyView_ && !historyView_->isHidden();
}

void LoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto* root = static_cast<BaseView*>(view());
    root->setBorder(Colors::color_login_bg.color(), 1);
    root->setCornerRadius(8);
    loginView();
    historyView()->setGeometry(205, 240, 273, historyView()->height());
    historyView()->raise();
}

void LoginViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    historyView()->reloadHistory();
    loginView()->phoneInputView()->updateHistoryButton(LoginManager::shared().historyPhoneNumber.get().empty());
}

void LoginViewController::hideHistory() {
    loginView()->phoneInputView()->historyButton()->setSelected(false);
    historyView()->setAlphaValue(0);
    historyView()->hide();
}

void LoginViewController::mouseDown() {
    hideHistory();
    // Taking the focus from the phone field ends its editing.
    view()->setFocus(Qt::MouseFocusReason);
}

void LoginViewController::didClickRegionButton(Ruvane::MacButton& button) {
    button.setButtonState(Ruvane::MacButton::State::normal);
    if (auto* navigation = macNavigationController())
        navigation->pushViewController(std::make_shared<RegionSelectViewController>(), false);
}

void LoginViewController::didClickHistoryButton(Ruvane::MacButton& button) {
    const bool open = button.isSelected();
    if (open) {
        historyView()->show();
        historyView()->raise();
        historyView()->animateAlphaValue(1, kHistoryFade, Ruvane::Timing::standard);
    } else {
        historyView()->setAlphaValue(0);
        historyView()->hide();
    }
    const auto entries = LoginManager::shared().historyPhoneNumber.get();
    if (open && !entries.empty())
        loginView()->fillPhoneNumber(entries.back().regionCode, entries.back().phoneNumber, false);
}

void LoginViewController::didClickNextButton(Ruvane::MacButton&) {
    auto* navigation = macNavigationController();
    // A Return that already agreed in the consent pop-up reaches the form again after the code page opened.
    if (!navigation || navigation->topViewController().get() != this)
        return;
    navigation->pushViewController(makeCodePage ? makeCodePage() : std::make_shared<CodeInputViewController>(), false);
}

MyToast& LoginViewController::loginTextFieldViewToast() {
    return myToast();
}

void LoginViewController::didPickHistory(const HistoryPhoneNumber& entry) {
    loginView()->fillPhoneNumber(entry.regionCode, entry.phoneNumber, true);
    hideHistory();
}

void LoginViewController::historyBecameEmpty() {
    hideHistory();
    loginView()->phoneInputView()->updateHistoryButton(true);
}
