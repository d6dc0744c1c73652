#pragma once

#include "Common/Storage/Network/BaseResponse.h"
#include "Common/UI/BaseView.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>

class CustomLabel;
class NavigationTitleBarDelegate;
class QLabel;
class QMessageBox;
namespace Ruvane {
class MacButton;
}

// The user popover of the tabbed home window: avatar, the signed-in account and Sign out, with the sign-out
// confirmation and request.
class NavigationUserMenuView : public BaseView {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 172;
    static constexpr int kLogoutTag = 1;

    explicit NavigationUserMenuView(QWidget* parent = nullptr);

    // The tab page: it closes the popover before the confirmation, and lends its toast and home connection.
    std::weak_ptr<NavigationTitleBarDelegate> delegate;
    // The service's sign-out; the program's request unless a test puts in another.
    std::function<Promise<BaseResponse>()> logoutRequest;

    [[nodiscard]] CustomLabel& phoneNum() const { return *phoneNum_; }
    [[nodiscard]] Ruvane::MacButton& logoutButton() const { return *logoutButton_; }
    // The open confirmation, if any.
    [[nodiscard]] QMessageBox* logoutAlert() const;

    void clickButton(Ruvane::MacButton& sender);
    void showLogoutAlert();
    void requestLogout();

protected:
    void layoutSubviews() override;

private:
    QLabel* userIcon_;
    CustomLabel* phoneNum_;
    BaseView* middleLine_;
    Ruvane::MacButton* logoutButton_;
    QObject* logoutAlert_ = nullptr;
};
