#include "Module/Login/National/View/Login/LoginAgreeView.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Popup/CommonPopTopBar.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Extension/AppFont.h"
#include "Module/Login/National/View/Login/AgreementText.h"
#include "Module/Login/National/ViewModel/SignInLinks.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/LayerEffect.h"
#include "Ruvane/MacButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

// Sees every key press of the program before its receiver, and passes it on.
class LoginAgreeView::KeyMonitor final : public QObject {
public:
    explicit KeyMonitor(LoginAgreeView* view) : view_(view) { QCoreApplication::instance()->installEventFilter(this); }
    ~KeyMonitor() override { stop(); }
    // Deaf at once, even while the press that stops it is still on its way.
    void stop() {
        QCoreApplication::instance()->removeEventFilter(this);
        view_ = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window gets the press before its focus widget: one press, one look.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Return)
            return false;
        Log::info("LoginAgreeView-receive enter");
        if (view_)
            view_->hasAgreenAction();
        return false;
    }

private:
    QPointer<LoginAgreeView> view_;
};

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

LoginAgreeView::LoginAgreeView(QWidget* parent) : BaseView(parent) {
    resize(kWidth, kHeight);
    setWantsLayer(true);
    setLayerBackgroundColor(Colors::B500.color());
    setCornerRadius(8);
    QColor shadow = Colors::B000.color();
    shadow.setAlphaF(0.15F);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 4), 20});

    topBar_ = new CommonPopTopBar(this);
    topBar_->title()->setStringValue(text(Localizable::LoginView::tips()));
    topBar_->standardView()->hide();
    topBar_->setGeometry(0, 0, kWidth, 32);
    topBar_->setTopCornerRadius(8);

    titleLabel_ = new CustomLabel(this);
    titleLabel_->setTextFont(appFont(13));
    titleLabel_->setTextColor(Colors::color_common_dialog_title.color());
    titleLabel_->setMaximumNumberOfLines(0);
    titleLabel_->setStringValue(text(Localizable::LoginView::readAndAgressClause()));
    titleLabel_->setGeometry(20, 52, kWidth - 40, 20);

    protocolLabel_ = new NSLabelClickableLinks(this);
    protocolLabel_->setMaximumNumberOfLines(2);
    AgreementText::applyLinkStyles(*protocolLabel_, Colors::Brand_Brand1.color(), Colors::Brand_Brand1_80.color(),
                                   Colors::Brand_Brand2.color());
    const std::vector<AgreementText::LinkSpec> links{
        {text(Localizable::LoginView::userProtocol()), text(SignInLinks::documentURL("licenseandservice"))},
        {text(Localizable::LoginView::privacyPolicy()), text(SignInLinks::documentURL("privacy"))},
        {text(Localizable::LoginView::childInfoProtocol()), text(SignInLinks::documentURL("kidprotect"))},
        {text(Localizable::LoginView::thirdPartyServices()), text(SignInLinks::documentURL("3rdshare"))},
    };
    protocolLabel_->setAttributedStringValue(AgreementText::make(text(Localizable::LoginView::agreeUserPolicy()),
                                                                 appFont(13), Colors::color_login_title_agreen.color(),
                                                                 Colors::Brand_Brand1.color(), links, 20));
    protocolLabel_->setClickableDelegate(this);
    protocolLabel_->setGeometry(20, 76, kWidth - 40, 40);

    using State = Ruvane::MacButton::State;
    const auto button = [this](const std::string& title, const ColorAsset& normal, const ColorAsset& hover,
                               const ColorAsset& click, const ColorAsset& titleColour) {
        auto* b = new Ruvane::MacButton(this);
        b->setButtonFont(appFont(13));
        b->setWantsLayer(true);
        b->setCornerRadius(4);
        b->setTitle(text(title), State::normal);
        b->setTitleColor(titleColour.color(), State::normal);
        b->setBackgroundColor(normal.color(), State::normal);
        b->setBackgroundColor(hover.color(), State::hover);
        b->setBackgroundColor(click.color(), State::active);
        return b;
    };
    agreen_ = button(Localizable::LoginView::agressContinue(), Colors::color_main_button_bg_normal,
                     Colors::color_main_button_bg_hover, Colors::color_main_button_bg_click,
                     Colors::color_main_button_title_normal);
    agreen_->setGeometry(20, kHeight - 20 - 32, 174, 32);
    agreen_->addTarget(this, &LoginAgreeView::hasAgreenAction);
    noAgreen_ = button(Localizable::LoginView::notAgree(), Colors::color_minor_button_bg_normal,
                       Colors::color_minor_button_bg_hover, Colors::color_minor_button_bg_click,
                       Colors::color_minor_button_title_normal);
    noAgreen_->setGeometry(kWidth - 20 - 174, kHeight - 20 - 32, 174, 32);
    noAgreen_->addTarget(this, &LoginAgreeView::notAgreenAction);

    openLink = [](const QUrl& url) { SignInLinks::open(url.toString().toStdString()); };
    startLocalMonitor();
}

LoginAgreeView::~LoginAgreeView() {
    stopListen();
}

void LoginAgreeView::hasAgreenAction() {
    StatisticsEvent::report("click_login_policy_agree");
    // The closure may close the pop-up and release this view.
    QPointer<LoginAgreeView> self(this);
    if (hasAgree)
        hasAgree();
    if (self)
        stopListen();
}

void LoginAgreeView::notAgreenAction() {
    StatisticsEvent::report("click_login_policy_disagree");
    QPointer<LoginAgreeView> self(this);
    if (notAgree)
        notAgree();
    if (self)
        stopListen();
}

void LoginAgreeView::startLocalMonitor() {
    Log::info("LoginAgreeView-startLocalMonitor");
    if (!localKeyboardMonitor_)
        localKeyboardMonitor_ = new KeyMonitor(this);
}

void LoginAgreeView::stopListen() {
    Log::info("LoginAgreeView-stopLocalKeyboardMonitor");
    if (!localKeyboardMonitor_)
        return;
    Log::info("stopLocalKeyboardMonitor-has monitor");
    // Deleted later: this may run inside the monitor's own look at a key press.
    localKeyboardMonitor_->stop();
    localKeyboardMonitor_->deleteLater();
    localKeyboardMonitor_ = nullptr;
}

void LoginAgreeView::didClickLink(NSLabelClickableLinks&, const QString&, TextRange, const std::optional<QUrl>& url) {
    if (url && openLink)
        openLink(*url);
}
