#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/Home/ViewController/HomeDevicePage.h"
#include "Module/Home/ViewController/HomeTitleBarPages.h"
#include "Module/Home/ViewController/NavigationTitleBarDelegate.h"
#include "Module/Home/ViewModel/HomeBussinessViewModel.h"
#include "Module/Home/Window/HomeConnectionOwner.h"
#include "Module/Room/HomeConnectionDelegate.h"
#include "Module/UIStyleSheet/CurrentPageContainer.h"
#include "Platform/NotificationToken.h"

#include <QPointer>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommonPopoverHandle;
class CommonPopup;
class HomeMenuPopView;
class NavigationUserMenuView;
class HomeConnectionViewModel;
class HomeTabViewModel;
class NavigationControllerWithTitlebar;
class NoDeviceViewController;
class TitleBarPopoverView;

// The page that fills the tabbed home window: it shows the device page, or the no-device guide when the account
// has nothing to show, owns the window's signalling connection and tab model, keeps the title bar's connection
// button, status panel and badge current, and offers the new-feature alert once per version.
class HomeTabViewController final : public BaseViewController,
                                    public HomeConnectionDelegate,
                                    public HomeDeviceViewControllerDelegate,
                                    public CurrentPageContainer,
                                    public HomeConnectionOwner,
                                    public NavigationTitleBarDelegate {
public:
    // What the page is made of; the program's by default. A factory for the device page is required.
    struct Parts {
        HomeDevicePageFactory makeDevicePage;
        std::function<std::shared_ptr<HomeTabViewModel>()> makeViewModel;
        std::function<std::shared_ptr<HomeConnectionViewModel>()> makeConnection;
        // Asks for the unread count; the callback gets it on success.
        std::function<void(std::function<void(std::uint32_t)>)> fetchUnreadCount;
        std::function<void()> uploadNetworkInfoForWakeOnLan;
        std::function<void(const std::string& url)> openURL;
        HomeTitleBarPages titleBarPages;
    };
    [[nodiscard]] static Parts programParts(HomeDevicePageFactory makeDevicePage);

    explicit HomeTabViewController(Parts parts);
    ~HomeTabViewController() override;

    [[nodiscard]] Ruvane::ViewController* currentController() const override { return currentController_; }
    [[nodiscard]] const std::shared_ptr<HomeTabViewModel>& viewModel();
    [[nodiscard]] std::shared_ptr<HomeConnectionViewModel> homeConnectViewModel() const override {
        return homeConnectViewModel_;
    }
    [[nodiscard]] const HomeBussinessViewModel& bussinessViewModel() const { return bussinessViewModel_; }
    [[nodiscard]] bool firstLoadView() const { return firstLoadView_; }
    [[nodiscard]] bool isShowing() const { return isShowing_; }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& homeAlertPopup() const { return homeAlertPopup_; }
    TitleBarPopoverView& connectStatusView();
    const std::shared_ptr<Ruvane::ViewController>& homeDeviceViewController();
    const std::shared_ptr<NoDeviceViewController>& noDeviceViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    virtual void initData();
    virtual void addNotification();
    virtual void setupPages();
    virtual void bindViewModel();
    virtual void switchPage(bool isEmpty);
    // Binds the title bar of the page stack this page is the root of; the stack calls it once it is built.
    void bindTitleBar();
    // Shows the alert when one is due, the page is on screen and none is up.
    void checkNewFeature();
    void showHomeAlert(const VersionPopUpInfo& info);

    void connectStreamerPush(const std::string& text) override;
    void noticeReconnectSignaling() override;
    void homeDeviceDidRequestRefresh() override;
    void homeDeviceDidChoose(const std::shared_ptr<DeviceModel>& device) override;
    [[nodiscard]] bool isSignalingConnected() const override;

    // The title bar's actions (HomeTabViewController+TitleBar.cpp).
    void showFunctionMenu(TitleBarView& from, Ruvane::MacButton& sender) override;
    void showUserMenu(Ruvane::MacButton& from) override;
    void showMessageCenter() override;
    void connectStatusHover(bool inside) override;
    void connectStatusClicked() override;
    void showSetting() override;
    void showDeviceManage() override;
    void showFAQ() override;
    void showDownloadMobile() override;
    void showCustomerService() override;
    void showFeedback() override;
    void showAbout() override;
    void showRemoteHelp() override;
    void dismissNavigationMenu() override;
    void logout() override;
    HomeMenuPopView& functionMenuView();
    NavigationUserMenuView& navigationUserView();
    [[nodiscard]] CommonPopoverHandle* navigationUserPopup() const { return navigationUserPopup_.get(); }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& settingPopup() const { return settingPopup_; }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& deviceManagePopup() const { return deviceManagePopup_; }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& feedbackPopup() const { return feedbackPopup_; }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& assistancePopup() const { return assistancePopup_; }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& downLoadPopup() const { return downLoadPopup_; }
    [[nodiscard]] const std::shared_ptr<CommonPopup>& aboutPop() const { return aboutPop_; }
    [[nodiscard]] const std::shared_ptr<HomeMessageCenterWindow>& messageCenter() const { return messageCenter_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] NavigationControllerWithTitlebar* titleBarStack() const;
    [[nodiscard]] HomeDevicePage* devicePage();
    void fetchUnreadCount();
    void transition(Ruvane::ViewController& from, Ruvane::ViewController& to);
    void closeHomeAlert();

    Parts parts_;
    std::vector<NotificationToken> observerNotifications_;
    QPointer<Ruvane::ViewController> currentController_;
    std::shared_ptr<HomeTabViewModel> viewModel_;
    std::shared_ptr<HomeConnectionViewModel> homeConnectViewModel_;
    HomeBussinessViewModel bussinessViewModel_;
    bool firstLoadView_ = false;
    bool isShowing_ = false;
    std::shared_ptr<CommonPopup> homeAlertPopup_;
    TitleBarPopoverView* connectStatusView_ = nullptr;
    std::shared_ptr<Ruvane::ViewController> homeDeviceViewController_;
    std::shared_ptr<NoDeviceViewController> noDeviceViewController_;
    bool titleBarBound_ = false;

    using PopupField = std::shared_ptr<CommonPopup> HomeTabViewController::*;
    void resetTitleBar();
    void showPopupPage(PopupField field, const std::shared_ptr<Ruvane::ViewController>& controller, QWidget* content,
                       QSize size, const char* event);
    std::shared_ptr<CommonPopup> aboutPop_;
    std::shared_ptr<CommonPopup> feedbackPopup_;
    std::shared_ptr<CommonPopup> downLoadPopup_;
    std::shared_ptr<CommonPopup> deviceManagePopup_;
    std::shared_ptr<CommonPopup> settingPopup_;
    std::shared_ptr<CommonPopup> assistancePopup_;
    std::shared_ptr<HomeMessageCenterWindow> messageCenter_;
    std::optional<double> lastMessageCenterClickTime_;
    std::unique_ptr<HomeMenuPopView> functionMenuView_;
    std::unique_ptr<CommonPopoverHandle> navigationUserPopup_;
    QPointer<NavigationUserMenuView> navigationUserView_;
};
