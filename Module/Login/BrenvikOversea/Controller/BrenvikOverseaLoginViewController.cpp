#include "Module/Login/BrenvikOversea/Controller/BrenvikOverseaLoginViewController.h"

#include "Common/UI/BaseView.h"
#include "Module/Login/BrenvikOversea/Controller/BrenvikOverseaCodeInputViewController.h"
#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaEmailHistoryView.h"
#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaLoginTextFieldView.h"
#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaLoginView.h"
#include "Module/Login/National/Controller/RegionSelectViewController.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/MacNavigationController.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

// The page's own ground: a click on it, past every control, closes the list and ends editing.
class EmailLoginPageView final : public BaseView {
public:
    explicit EmailLoginPageView(BrenvikOverseaLoginViewController& page) : page_(&page) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        BaseView::mousePressEvent(event);
        if (page_)
            page_->mouseDown();
    }

private:
    QPointer<BrenvikOverseaLoginViewController> page_;
};

} // namespace

BrenvikOverseaLoginViewController::BrenvikOverseaLoginViewController() = default;
BrenvikOverseaLoginViewController::~BrenvikOverseaLoginViewController() = default;

void BrenvikOverseaLoginViewController::loadView() {
    auto* root = new EmailLoginPageView(*this);
    root->setWantsLayer(true);
    root->setLayerBackgroundColor(Colors::B500.color());
    root->setFocusPolicy(Qt::ClickFocus);
    root->resize(kWidth, kHeight);
    setView(root);
}

BrenvikOverseaLoginView* BrenvikOverseaLoginViewController::loginView() {
    if (!loginView_) {
        loginView_ = new BrenvikOverseaLoginView(view());
        loginView_->setGeometry(view()->rect());
        loginView_->loginTextFieldViewDelegate = this;
        loginView_->emailInputView()->loginTextFieldViewDelegate = this;
    }
    return loginView_;
}

BrenvikOverseaEmailHistoryView* BrenvikOverseaLoginViewController::historyView() {
    if (!historyView_) {
        historyView_ = new BrenvikOverseaEmailHistoryView(view());
        historyView_->setAlphaValue(0);
        historyView_->hide();
        QPointer<BrenvikOverseaLoginViewController> self(this);
        historyView_->didClickHistory = [self](const HistoryEmail& entry) {
            if (!self)
                return;
            self->loginView()->fillEmail(entry.email, true);
            self->hideHistoryView();
        };
        historyView_->historyIsEmpty = [self] {
            if (!self)
                return;
            self->hideHistoryView();
            self->loginView()->emailInputView()->updateHistoryButton(true);
        };
    }
    return historyView_;
}

bool BrenvikOverseaLoginViewController::isHistoryOpen() const {
    return historyView_ && !historyView_->isHidden();
}

void BrenvikOverseaLoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto* root = static_cast<BaseView*>(view());
    root->setBorder(Colors::color_login_bg.color(), 1);
    root->setCornerRadius(8);
    loginView();
    historyView()->setGeometry(162, 312, 316, historyView()->height());
    historyView()->raise();
}

void BrenvikOverseaLoginViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    historyView()->reloadHistory();
    loginView()->emailInputView()->updateHistoryButton(LoginManager::shared().historyEmail.get().empty());
}

void BrenvikOverseaLoginViewController::hideHistoryView() {
    loginView()->emailInputView()->historyButton()->setSelected(false);
    historyView()->setAlphaValue(0);
    historyView()->hide();
}

void BrenvikOverseaLoginViewController::mouseDown() {
    hideHistoryView();
    view()->setFocus(Qt::MouseFocusReason);
}

void BrenvikOverseaLoginViewController::didClickRegionButton(Ruvane::MacButton& button) {
    button.setButtonState(Ruvane::MacButton::State::normal);
    if (auto* navigation = macNavigationController())
        navigation->pushViewController(std::make_shared<RegionSelectViewController>(), false);
}

void BrenvikOverseaLoginViewController::didClickHistoryButton(Ruvane::MacButton& button) {
    const bool open = button.isSelected();
    if (open) {
        historyView()->show();
        historyView()->raise();
        historyView()->animateAlphaValue(1, kHistoryFade, Ruvane::Timing::standard);
    } else {
        historyView()->setAlphaValue(0);
        historyView()->hide();
    }
    const auto entries = LoginManager::shared().historyEmail.get();
    if (open && !entries.empty())
        loginView()->fillEmail(entries.back().email, false);
}

void BrenvikOverseaLoginViewController::didClickNextButton(Ruvane::MacButton&) {
    auto* navigation = macNavigationController();
    if (!navigation || navigation->topViewController().get() != this)
        return;
    navigation->pushViewController(
        makeCodePage ? makeCodePage() : std::make_shared<BrenvikOverseaCodeInputViewController>(), false);
}

MyToast& BrenvikOverseaLoginViewController::loginTextFieldViewToast() {
    return myToast();
}
