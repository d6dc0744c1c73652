#include "Module/Home/View/TitleMenuView/NavigationUserMenuView.h"

#include "Common/Common/AppInfo.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/BaseViewController.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/ViewController/NavigationTitleBarDelegate.h"
#include "Module/Home/Window/HomeConnectionOwner.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/UIStyleSheet/Handy.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

using Ruvane::MacButton;

NavigationUserMenuView::NavigationUserMenuView(QWidget* parent)
    : BaseView(parent), userIcon_(new QLabel(this)), phoneNum_(new CustomLabel(this)), middleLine_(new BaseView(this)),
      logoutButton_(new MacButton(this)) {
    setCornerRadius(8);
    QColor shadow = Colors::color_logout_shadow_color.color();
    shadow.setAlphaF(0.14);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 2), 8});
    logoutRequest = [] { return makeAPIRequest<BaseResponse>(API::logout()); };

    userIcon_->setPixmap(assetImage("logout_user_icon"));
    userIcon_->setAlignment(Qt::AlignCenter);

    phoneNum_->setTextFont(appFont(AppInfo::isOversea() ? 12 : 16, QFont::Medium));
    phoneNum_->setTextColor(Colors::color_logout_title.color());
    phoneNum_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    phoneNum_->setMaximumNumberOfLines(1);
    phoneNum_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    // Read once, when the view is built.
    const auto account =
        AppInfo::isOversea() ? UserManager::shared().email.get() : UserManager::shared().phoneNumber.get();
    phoneNum_->setStringValue(QString::fromStdString(account.value_or("")));

    QColor line = Colors::B000.color();
    line.setAlphaF(0.1);
    middleLine_->setLayerBackgroundColor(line);

    logoutButton_->setCornerRadius(4);
    logoutButton_->setButtonFont(appFont(13));
    logoutButton_->setTitle(QString::fromStdString(Localizable::Setting::Menu::User::logout()),
                            MacButton::State::normal);
    logoutButton_->setTitleColor(Colors::color_logout_button_title.color(), MacButton::State::normal);
    logoutButton_->setBackgroundColor(Colors::color_logout_button_bg_normal.color(), MacButton::State::normal);
    logoutButton_->setBackgroundColor(Colors::color_logout_button_bg_hover.color(), MacButton::State::hover);
    logoutButton_->setBackgroundColor(Colors::color_logout_button_bg_click.color(), MacButton::State::active);
    logoutButton_->setImage(assetImage("logout_button_icon"), MacButton::State::normal,
                            Ruvane::ImagePosition::imageLeft);
    logoutButton_->setAlignment(Qt::AlignCenter);
    logoutButton_->setTitleEdgeInset({0, 6, 0, -6});
    logoutButton_->setTag(kLogoutTag);
    logoutButton_->addTarget(this, [this](MacButton& sender) { clickButton(sender); });
    resize(kWidth, kHeight);
}

void NavigationUserMenuView::layoutSubviews() {
    const int w = width();
    const QSize icon = userIcon_->pixmap().deviceIndependentSize().toSize();
    userIcon_->setGeometry((w - icon.width()) / 2, 20, icon.width(), icon.height());
    phoneNum_->setGeometry(2, 84, w - 4, 24);
    middleLine_->setGeometry(10, 128, w - 20, 1);
    logoutButton_->setGeometry(5, height() - 5 - 34, w - 10, 34);
}

QMessageBox* NavigationUserMenuView::logoutAlert() const {
    return qobject_cast<QMessageBox*>(logoutAlert_);
}

void NavigationUserMenuView::clickButton(MacButton& sender) {
    if (sender.tag() != kLogoutTag)
        return;
    if (auto target = delegate.lock())
        target->logout();
}

void NavigationUserMenuView::showLogoutAlert() {
    if (QWidget* window = QApplication::activeWindow()) {
        QPointer<NavigationUserMenuView> self = this;
        auto* alert = showAlert(
            window, QString::fromStdString(Localizable::Alert::Logout::title()),
            QString::fromStdString(Localizable::Alert::Logout::subTitle()), assetImage("icon_alert_warning"),
            {QString::fromStdString(Localizable::confirm()), QString::fromStdString(Localizable::Alert::no())},
            [self](int index) {
                if (index == 0 && self)
                    self->requestLogout();
            });
        logoutAlert_ = alert;
        QObject::connect(alert, &QObject::destroyed, this, [this, alert] {
            if (logoutAlert_ == alert)
                logoutAlert_ = nullptr;
        });
    }
    DataEvent("logout_event", {{"user_id", Morvith::AnyValue(UserManager::shared().userID.get().value_or(""))}});
}

void NavigationUserMenuView::requestLogout() {
    if (!logoutRequest)
        return;
    QPointer<NavigationUserMenuView> self = this;
    logoutRequest().observe([self](const Promise<BaseResponse>::Result& result) {
        const auto target = self ? self->delegate.lock() : nullptr;
        if (const auto* error = std::get_if<Error>(&result)) {
            DataEvent("logout_fail", {}, StatisticsEvent::errorInfo(*error));
            Ruvane::ViewController* top = Handy::topViewController();
            if (!top || !top->view())
                return;
            if (auto* page = dynamic_cast<BaseViewController*>(target.get()))
                page->myToast().showError(top->view(), *error);
            Log::error("退出登录失败:" + error->description(), "requestLogout()", __FILE__, __LINE__);
            return;
        }
        if (auto* owner = dynamic_cast<HomeConnectionOwner*>(target.get())) {
            if (auto connection = owner->homeConnectViewModel())
                connection->closeAll();
        }
        auto& login = LoginManager::shared();
        login.stopAllConnections();
        login.logout();
        DataEvent("logout_success");
    });
}
