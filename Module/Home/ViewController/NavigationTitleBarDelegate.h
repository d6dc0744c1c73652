#pragma once

class TitleBarView;
namespace Ruvane {
class MacButton;
}

// How the tabbed home window's title bar and its menus reach the page that hosts them.
class NavigationTitleBarDelegate {
public:
    virtual ~NavigationTitleBarDelegate() = default;

    virtual void showFunctionMenu(TitleBarView& from, Ruvane::MacButton& sender) = 0;
    virtual void showUserMenu(Ruvane::MacButton& from) = 0;
    virtual void showMessageCenter() = 0;
    // True when the pointer enters the connection button, false when it leaves.
    virtual void connectStatusHover(bool inside) = 0;
    virtual void connectStatusClicked() = 0;
    virtual void showSetting() = 0;
    virtual void showDeviceManage() = 0;
    virtual void showFAQ() = 0;
    virtual void showDownloadMobile() = 0;
    virtual void showCustomerService() = 0;
    virtual void showFeedback() = 0;
    virtual void showAbout() = 0;
    virtual void showRemoteHelp() = 0;
    virtual void dismissNavigationMenu() = 0;
    virtual void logout() = 0;
};
