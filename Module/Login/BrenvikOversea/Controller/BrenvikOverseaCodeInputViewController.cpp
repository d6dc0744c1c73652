#include "Module/Login/BrenvikOversea/Controller/BrenvikOverseaCodeInputViewController.h"

#include "Common/Tools/MyToast.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/ColorClampFilter.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Extension/RotatingImageView.h"
#include "Module/Login/BrenvikOversea/ViewModel/BrenvikOverseaCodeInputViewModel.h"
#include "Module/Login/National/View/CodeInput/CodeInputView.h"
#include "Module/Login/National/View/Login/SignInBackgroundView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>
#include <QPointer>

namespace {

MyLabel* centredLabel(QWidget* parent, int size, const QColor& colour, const std::string& text) {
    auto* label = new MyLabel(parent);
    label->setTextFont(appFont(size));
    label->setTextColor(colour);
    label->setAlignment(Qt::AlignHCenter);
    label->setStringValue(QString::fromStdString(text));
    return label;
}

} // namespace

BrenvikOverseaCodeInputViewController::BrenvikOverseaCodeInputViewController(
    std::shared_ptr<BrenvikOverseaCodeInputViewModel> model)
    : viewModel_(model ? std::move(model) : BrenvikOverseaCodeInputViewModel::make()) {
    setBackAnimate(true);
}

BrenvikOverseaCodeInputViewController::~BrenvikOverseaCodeInputViewController() = default;

void BrenvikOverseaCodeInputViewController::loadView() {
    auto* root = new SignInBackgroundView;
    root->setWantsLayer(true);
    root->setLayerBackgroundColor(Colors::B500.color());
    root->resize(kWidth, kHeight);
    setView(root);
}

void BrenvikOverseaCodeInputViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* root = view();
    logoImage_ = new Ruvane::ImageView(assetImage("brenvik_oversea_icon_code_input_logo"), root);
    descTitleText_ = centredLabel(root, 14, Colors::color_code_Input_sub_title.color(),
                                  Localizable::BrenvikOversea::Login::Code::Input::title());
    descTitleLabel_ = centredLabel(root, 14, Colors::color_code_Input_sub_title.color(),
                                   BrenvikOverseaCodeInputViewModel::emailText());
    codeInputView_ = new CodeInputView(6, root);
    errorLabel_ = new MyLabel(root);
    errorLabel_->setTextFont(appFont(13));
    errorLabel_->setTextColor(Colors::color_code_Input_error_title.color());
    errorLabel_->setStringValue(
        QString::fromStdString(Localizable::BrenvikOversea::Login::Code::Input::Invalid::code()));
    errorLabel_->hide();

    loginView_ = new BaseView(root);
    loginButton_ = new BrenvikOverseaCodeLoginButton(loginView_);
    loginButton_->setGeometry(0, 0, 316, 40);
    loginButton_->setEnabled(false);
    loginLoadingView_ = new BaseView(loginView_);
    loginLoadingView_->setWantsLayer(true);
    loginLoadingView_->setLayerBackgroundColor(Colors::color_main_button_bg_normal.color());
    loginLoadingView_->setCornerRadius(4);
    loginLoadingView_->setGeometry(0, 0, 316, 40);
    loginLoadingView_->hide();
    // A white ring: the spinner is drawn white on the button's colour.
    loginLoading_ = new RotatingImageView(loginLoadingView_);
    loginLoading_->setPixmap(
        assetImage("icon_wallpaper_restart_loading").scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    loginLoading_->setGeometry((316 - 20) / 2, (40 - 20) / 2, 20, 20);
    makeColorClampFilter(loginLoading_, Qt::white);

    noReceiveEmail_ = new Ruvane::MacButton(root);
    noReceiveEmail_->setButtonFont(appFont(14));
    noReceiveEmail_->setTitle(
        QString::fromStdString(Localizable::BrenvikOversea::Login::Code::Input::Dont::Receive::email()),
        Ruvane::MacButton::State::normal);
    noReceiveEmail_->setTitleColor(Colors::color_login_link_title_normal.color(), Ruvane::MacButton::State::normal);
    noReceiveEmail_->setTitleColor(Colors::color_login_link_title_hover.color(), Ruvane::MacButton::State::hover);
    noReceiveEmail_->setTitleColor(Colors::color_login_link_title_click.color(), Ruvane::MacButton::State::active);

    backButton_ = new Ruvane::MacButton(root);
    using State = Ruvane::MacButton::State;
    backButton_->setImage(assetImage("icon-region-back-normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    backButton_->setImage(assetImage("icon-region-back-hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    backButton_->setImage(assetImage("icon-region-back-press"), State::active, Ruvane::ImagePosition::imageOnly);

    QPointer<BrenvikOverseaCodeInputViewController> self(this);
    backButton_->addTarget(this, [self](Ruvane::MacButton&) {
        if (self)
            self->clickBackButton();
    });
    std::weak_ptr<BrenvikOverseaCodeInputViewModel> model = viewModel_;
    loginButton_->addTarget(this, [self, model](Ruvane::MacButton&) {
        if (auto strong = model.lock(); strong && self)
            strong->didClickLoginButton(self->code());
    });
    noReceiveEmail_->addTarget(this, [model](Ruvane::MacButton&) {
        if (auto strong = model.lock())
            strong->didClickNoReceiveEmail();
    });
    codeInputView_->inputChangeCallBack = [self, model] {
        if (auto strong = model.lock(); strong && self)
            strong->inputChanged(self->code());
    };
    codeInputView_->didCompleteInputCallBack = [model](const std::string& code) {
        if (auto strong = model.lock())
            strong->didCompleteInput(code);
    };
    codeInputView_->insertNewlineCallBack = [self, model] {
        if (auto strong = model.lock(); strong && self)
            strong->insertNewline(self->code());
    };
    viewModel_->onChange = [self] {
        if (self)
            self->update();
    };
    viewModel_->showError = [self](const Error& error) {
        if (self)
            self->myToast().showError(self->view(), error);
    };
    viewWillLayout();
    update();
}

std::string BrenvikOverseaCodeInputViewController::code() const {
    std::string joined;
    for (const auto* box : codeInputView_->codeInputs())
        joined += box->text().toStdString();
    return joined;
}

void BrenvikOverseaCodeInputViewController::viewWillLayout() {
    BaseViewController::viewWillLayout();
    if (!codeInputView_)
        return;
    const int w = view()->width();
    const QSize logo = logoImage_->sizeHint();
    logoImage_->setGeometry((w - logo.width()) / 2, 69, logo.width(), logo.height());
    const int textHeight = QFontMetrics(appFont(14)).height();
    descTitleText_->setGeometry(0, logoImage_->geometry().bottom() + 1 + 4, w, textHeight);
    descTitleLabel_->setGeometry(0, descTitleText_->geometry().bottom() + 1 + 2, w, textHeight);
    const int left = (w - 316) / 2;
    codeInputView_->setGeometry(left, descTitleLabel_->geometry().bottom() + 1 + 6, 316, 40);
    // The error line's place is kept whether it shows or not: the button never moves.
    errorLabel_->setGeometry(left, codeInputView_->geometry().bottom() + 1 + 4, 316,
                             QFontMetrics(appFont(13)).height());
    loginView_->setGeometry(left, errorLabel_->geometry().bottom() + 1 + 10, 316, 40);
    const QSize link = noReceiveEmail_->sizeHint();
    noReceiveEmail_->setGeometry((w - link.width()) / 2, view()->height() - 18 - link.height(), link.width(),
                                 link.height());
    backButton_->setGeometry(32, 48, 24, 24);
}

void BrenvikOverseaCodeInputViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    if (!codeInputView_->codeInputs().empty())
        codeInputView_->codeInputs().front()->setFocus(Qt::OtherFocusReason);
    viewModel_->viewDidAppear();
}

void BrenvikOverseaCodeInputViewController::update() {
    loginButton_->setEnabled(viewModel_->isLoginButtonEnabled());
    loginLoadingView_->setVisible(viewModel_->isLoading());
    if (viewModel_->isLoading()) {
        loginLoadingView_->raise();
        loginLoading_->startInfiniteRotation(kSpinnerTurn, true);
    } else {
        loginLoading_->stopInfiniteRotation();
    }
    errorLabel_->setVisible(viewModel_->isShowingCodeError());
}
