#pragma once

#include "Common/UI/BaseViewController.h"
#include "Common/UI/DeclarativeHostingView.h"
#include "Module/AppSetting/View/AppSettingSwiftUIView.h"

#include <QPointer>
#include <QSize>
#include <memory>

class AppSettingViewModel;
class BaseWindow;
class DeleteAccountFlow;
class DeleteAccountViewModel;
class ModalInputBlock;

// The Settings window's page, and the account-deletion window it opens over the program.
class AppSettingViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 494;
    static constexpr int kHeight = 247;
    static constexpr int kMaximumWidth = 921;
    static constexpr int kMaximumHeight = 680;
    // The page's size for the size its rows need.
    [[nodiscard]] static QSize pageSize(QSize fitting);

    AppSettingViewController();
    ~AppSettingViewController() override;

    [[nodiscard]] AppSettingViewModel& appSettingModel() const { return *appSettingModel_; }
    [[nodiscard]] BaseWindow* deleteAccountWindow() const { return deleteAccountWindow_; }
    [[nodiscard]] bool isDeleteAccountModal() const { return modalSession_ != nullptr; }

    void loadView() override;

    void showDeleteAccountWindow();
    void closeDeleteAccountWindow();
    void resumeDeleteAccountModalSession();
    void endDeleteAccountModalSession();

    // What a successful deletion ends in; the program installs its sign-out.
    static void setLogout(std::function<void()> logout);

private:
    std::shared_ptr<AppSettingViewModel> appSettingModel_;
    DeclarativeHostingView<AppSettingSwiftUIView>* appSettingView_ = nullptr;
    QPointer<BaseWindow> deleteAccountWindow_;
    std::unique_ptr<ModalInputBlock> modalSession_;
    std::shared_ptr<DeleteAccountFlow> flow_;
    std::shared_ptr<Ruvane::ViewController> deleteAccountContent_;
};
