/*
 * Builds the content of the account popover and runs the requests behind it. A click on a row
 * travels from its button through clickButton() to the weakly held delegate as a menu action.
 * Signing out takes two steps: showLogoutAlert() asks, and requestLogout() sends the request and,
 * only if it succeeds, tells the delegate and then runs the installed sign-out closure.
 * requestUserInfo() writes its answer to the shared UserManager and not to the labels here. The
 * logout callbacks hold the view through a QPointer, since it may be destroyed before an answer
 * comes.
 */
#include "Module/SpiltHome/View/SplitHomeUserView.h"

#include "Common/Common/AppInfo.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/UserInfoResponse.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

using Ruvane::ImagePosition;
using Ruvane::MacButton;

namespace {

// One closure serves every instance of the view. It is created on first use and stays empty until
// setSignOut() fills it; a later call replaces the earlier closure.
std::function<void()>& signOutHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

void SplitHomeUserView::setSignOut(std::function<void()> signOut) {
    signOutHook() = std::move(signOut);
}

// The second line and both buttons start as null and are made in the body, where makeRow() gives
// the buttons their shared look.
SplitHomeUserView::SplitHomeUserView(QWidget* parent)
    : BaseView(parent), userIcon_(new QLabel(this)), phoneNum_(new CustomLabel(this)),
      settingLine_(new Ruvane::View(this)), settingButton_(nullptr), logoutLine_(nullptr), logoutButton_(nullptr) {
    setCornerRadius(8);
    QColor shadow = Colors::color_logout_shadow_color.color();
    shadow.setAlphaF(0.14);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 2), 8});

    userIcon_->setPixmap(assetImage("icon_spilt_home_top_user_info_icon_52"));
    userIcon_->setAlignment(Qt::AlignCenter);

    phoneNum_->setTextFont(appFont(AppInfo::isOversea() ? 12 : 16, QFont::Medium));
    phoneNum_->setTextColor(Colors::color_logout_title.color());
    phoneNum_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    phoneNum_->setMaximumNumberOfLines(1);
    phoneNum_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    // Chosen once, when the view is built.
    const auto account = AppInfo::isOversea() || AppInfo::isVelkor() ? UserManager::shared().email.get()
                                                                     : UserManager::shared().phoneNumber.get();
    // A missing email or phone number gives an empty label. The text is a copy, so an email that
    // requestUserInfo() stores later does not reach this label by itself.
    phoneNum_->setStringValue(QString::fromStdString(account.value_or("")));

    QColor line = Colors::B000.color();
    line.setAlphaF(0.1);
    settingLine_->setLayerBackgroundColor(line);
    settingButton_ = makeRow(QString::fromStdString(Localizable::Home::ToolBar::User::setting()),
                             "icon_spilt_home_top_user_info_setting", kSettingTag);
    logoutLine_ = new Ruvane::View(this);
    logoutLine_->setLayerBackgroundColor(line);
    logoutButton_ = makeRow(QString::fromStdString(Localizable::Home::ToolBar::User::logout()),
                            "icon_spilt_home_top_user_info_logout", kLogoutTag);
    resize(kWidth, kHeight);
}

// The button is a child of this view, which therefore deletes it. Both rows share one click
// handler: the tag stored here is read back from the sender and tells clickButton() which row was
// pressed, so each row needs a tag of its own.
MacButton* SplitHomeUserView::makeRow(const QString& title, const QString& image, int tag) {
    auto* button = new MacButton(this);
    button->setCornerRadius(4);
    button->setButtonFont(appFont(13));
    button->setTitle(title, MacButton::State::normal);
    button->setTitleColor(Colors::color_logout_button_title.color(), MacButton::State::normal);
    button->setBackgroundColor(Colors::color_logout_button_bg_normal.color(), MacButton::State::normal);
    button->setBackgroundColor(Colors::color_logout_button_bg_hover.color(), MacButton::State::hover);
    button->setBackgroundColor(Colors::color_logout_button_bg_click.color(), MacButton::State::active);
    button->setImage(assetImage(image), MacButton::State::normal, ImagePosition::imageLeft);
    button->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button->setImageEdgeInset({0, 5, 0, -5});
    button->setTitleEdgeInset({0, 8, 0, -6});
    button->setTag(tag);
    button->addTarget(this, [this](MacButton& sender) { clickButton(sender.tag()); });
    button->setButtonState(MacButton::State::normal);
    return button;
}

// The vertical positions are fixed and depend on each other. The settings row covers 133 to 157,
// the second line follows 5 below at 162, and the logout row covers 167 to 191, which leaves 5 up
// to kHeight, 196. Changing one height means moving everything under it and kHeight too. Only the
// widths follow the view.
void SplitHomeUserView::layoutSubviews() {
    const int w = width();
    // In points: at twice the pixel density the picture has twice the pixels.
    const QSize icon = userIcon_->pixmap().deviceIndependentSize().toSize();
    // Centred by the picture's own width: one 52 points wide in a view of 200 starts at (200 - 52)
    // / 2 = 74.
    userIcon_->setGeometry((w - icon.width()) / 2, 20, icon.width(), icon.height());
    phoneNum_->setGeometry(2, 84, w - 4, 24);
    settingLine_->setGeometry(10, 128, w - 20, 1);
    settingButton_->setGeometry(5, 133, w - 10, 24);
    logoutLine_->setGeometry(10, 162, w - 20, 1);
    logoutButton_->setGeometry(5, 167, w - 10, 24);
}

void SplitHomeUserView::resetButtons() {
    settingButton_->setButtonState(MacButton::State::normal);
    logoutButton_->setButtonState(MacButton::State::normal);
}

// Does nothing when the delegate has gone or the tag is unknown. The logout row only reports the
// choice; no request is sent until showLogoutAlert() is called and the user confirms. The locked
// pointer keeps the delegate alive during the call.
void SplitHomeUserView::clickButton(int tag) {
    auto target = delegate.lock();
    if (!target)
        return;
    if (tag == kSettingTag)
        target->toolBarMenuAction(SpiltHomeToolBarMenuAction::setting);
    else if (tag == kLogoutTag)
        target->toolBarMenuAction(SpiltHomeToolBarMenuAction::logout);
}

void SplitHomeUserView::showLogoutAlert() {
    if (QWidget* window = QApplication::activeWindow()) {
        // The answer may come after the view has been destroyed. The pointer is null by then, and
        // confirming sends nothing.
        QPointer<SplitHomeUserView> self = this;
        showAlert(window, QString::fromStdString(Localizable::Alert::Logout::title()),
                  QString::fromStdString(Localizable::Alert::Logout::subTitle()), assetImage("icon_alert_warning"),
                  {QString::fromStdString(Localizable::confirm()), QString::fromStdString(Localizable::Alert::no())},
                  [self](int index) {
                      // Index 0 is the confirm button, the first in the list above; reordering the
                      // titles means changing this test.
                      if (index == 0 && self)
                          self->requestLogout();
                  });
    }
    // Recorded on every call, whatever the user answers and even when there was no active window
    // to ask in. The outcome is recorded separately by requestLogout().
    DataEvent("logout_event", {{"user_id", Morvith::AnyValue(UserManager::shared().userID.get().value_or(""))}});
}

// Sends the request without asking first, so the confirmation has to come before this call.
void SplitHomeUserView::requestLogout() {
    QPointer<SplitHomeUserView> self = this;
    makeAPIRequest<BaseResponse>(API::logout()).observe([self](const Promise<BaseResponse>::Result& result) {
        // On failure the user stays signed in locally: neither the delegate nor the sign-out
        // closure is called.
        if (const auto* error = std::get_if<Error>(&result)) {
            DataEvent("logout_fail", {}, StatisticsEvent::errorInfo(*error));
            Log::error("退出登录失败:" + error->description(), "requestLogout()", __FILE__, __LINE__);
            return;
        }
        // Only the delegate call needs the view. The local sign-out below runs even if the view
        // has gone, because the service has already accepted the logout.
        if (self) {
            if (auto target = self->delegate.lock())
                target->toolBarMenuAction(SpiltHomeToolBarMenuAction::logoutSuccess);
        }
        // Calling an empty std::function throws, so the closure is tested first. It runs after the
        // delegate has heard of the success.
        if (signOutHook())
            signOutHook()();
        DataEvent("logout_success");
    });
}

// The callback captures nothing from the view, so the stored record is updated even if the popover
// has been destroyed meanwhile.
void SplitHomeUserView::requestUserInfo() {
    makeAPIRequest<DataResponse<UserInfoResponse>>(API::getUserInfo())
        .observe([](const Promise<DataResponse<UserInfoResponse>>::Result& result) {
            // A failed request leaves the stored values as they were.
            if (const auto* error = std::get_if<Error>(&result)) {
                Log::error("获取用户信息失败:" + error->description(), "requestUserInfo()", __FILE__, __LINE__);
                return;
            }
            const auto& info = std::get<DataResponse<UserInfoResponse>>(result).data;
            auto& user = UserManager::shared();
            // Only these three fields are refreshed; the phone number and user ID are left alone.
            user.email.set(info.email);
            user.familyName.set(info.familyName);
            user.givenName.set(info.givenName);
        });
}
