#pragma once

#include "Common/UI/BaseView.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeToolBarMenuAction.h"

#include <functional>
#include <memory>

class CustomLabel;
namespace Ruvane {
class MacButton;
}
class QLabel;

// The content of the account popover: avatar, the signed-in account, and the Settings and Sign out rows. It also
// owns the sign-out confirmation and request, and refreshes the stored user record each time it is shown.
class SplitHomeUserView final : public BaseView {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 196;
    static constexpr int kSettingTag = 1;
    static constexpr int kLogoutTag = 2;

    explicit SplitHomeUserView(QWidget* parent = nullptr);

    std::weak_ptr<SpiltHomeToolBarMenuDelegate> delegate;

    void clickButton(int tag);
    void showLogoutAlert();
    void requestLogout();
    void requestUserInfo();
    // Both rows back to their rest look before the popover opens.
    void resetButtons();

    [[nodiscard]] CustomLabel& phoneNum() const { return *phoneNum_; }
    [[nodiscard]] Ruvane::MacButton& settingButton() const { return *settingButton_; }
    [[nodiscard]] Ruvane::MacButton& logoutButton() const { return *logoutButton_; }

    // The local sign-out after the service agreed: stops the home connection and signs the user out everywhere.
    // The program installs it.
    static void setSignOut(std::function<void()> signOut);

protected:
    void layoutSubviews() override;

private:
    Ruvane::MacButton* makeRow(const QString& title, const QString& image, int tag);

    QLabel* userIcon_;
    CustomLabel* phoneNum_;
    Ruvane::View* settingLine_;
    Ruvane::MacButton* settingButton_;
    Ruvane::View* logoutLine_;
    Ruvane::MacButton* logoutButton_;
};
