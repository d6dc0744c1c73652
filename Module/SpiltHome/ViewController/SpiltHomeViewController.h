#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/SpiltHome/View/SplitHomeQuestionMenu.h"
#include "Module/SpiltHome/View/SplitHomeUserView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseDelegate.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionDelegate.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeToolBarMenuAction.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeToolbarType.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeViewModel.h"
#include "Quillet/FeedbackPath.h"

#include <QPointer>
#include <memory>
#include <optional>

class CommonPopoverHandle;
class MessageCenterWindowController;
class SpiltHomeToolbar;
class QWidget;

// The home window's content: the sidebar (240 points) and one content page, the toolbar above them, the home's
// signalling connection and its notification hub, whose news it relays to the pages.
class SpiltHomeViewController final : public BaseViewController,
                                      public SpiltHomeBaseDelegate,
                                      public SpiltHomeConnectionDelegate,
                                      public SpiltHomeToolBarMenuDelegate {
public:
    static constexpr int kSidebarWidth = 240;
    static constexpr int kTitleAreaHeight = 48;
    static constexpr char kToolbarIdentifier[] = "SpiltHomeViewControllerToolbar";

    SpiltHomeViewController();
    ~SpiltHomeViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    // Before the window shows: the toolbar goes in and the new-features pages are asked for when due.
    void viewWillAppear() override;

    void initData();
    [[nodiscard]] std::shared_ptr<SpiltHomeBaseViewController> splitViewItem(SpiltHomePageType type);
    void updateMessageCenterRedDot();

    // SpiltHomeBaseDelegate.
    void addListen(const std::shared_ptr<SpiltHomeBaseProtocol>& page) override;
    void removeListen(const SpiltHomeBaseProtocol* page) override;
    void showPage(const SwitchDeviceItemData& item) override;
    void dismissPresentedPages(const SpiltHomeEvent& event) override;
    void handleViewModelCallback(SpiltHomeViewModelCallbackType type) override;
    void retryHomeConnection() override;
    [[nodiscard]] std::vector<std::shared_ptr<SpiltHomeBaseProtocol>>
    listenPages(SpiltHomePageType type) const override {
        return listenArray_.pages(type);
    }
    void setHistoryButtonsDisabled(bool back, bool forward) override;
    Ruvane::ViewController& presentingController() override { return *this; }
    [[nodiscard]] std::optional<SpiltHomeConnectionState> homeConnectionState() const override {
        if (!homeConnectViewModel_)
            return std::nullopt;
        return homeConnectViewModel_->connectionState.value();
    }

    // SpiltHomeConnectionDelegate (SpiltHomeViewController+Connection).
    void noticeReconnectSignaling() override;
    void connectStreamerPush(const std::string& text) override;

    // The toolbar (SpiltHomeViewController+Toolbar).
    [[nodiscard]] SpiltHomeToolbar* toolbar() const { return toolbar_; }
    [[nodiscard]] QWidget* makeToolbarItem(const std::string& identifier);
    void setDeviceStateItemHidden(bool hidden);
    void updateToolbarTitle(const QString& title);
    void updateToolbarDeviceTitle();
    void updateToolbarDeviceState();
    void toolbarClick(SpiltHomeToolbarType type);
    // Opens the message centre, or reloads and brings forward the open one (SpiltHomeViewController+MessageCenter).
    void showMessageCenter();
    [[nodiscard]] MessageCenterWindowController* messageCenter() const;
    void showQuestionMenu();
    void toggleUserPopover();
    [[nodiscard]] bool isUserPopoverShown() const;
    // The help menu once made, and the account popover while it is open.
    [[nodiscard]] QMenu* questionMenu() const;
    [[nodiscard]] QWidget* userPopover() const;
    [[nodiscard]] SplitHomeUserView& userView();

    // The menus' actions (SpiltHomeViewController+ToolbarMenu).
    void toolBarMenuAction(SpiltHomeToolBarMenuAction action) override;
    void showSingleWindow(const std::string& windowControllerType);
    // The customer-service page in the default browser.
    void openCustomerService();
    void showAppSettingWindow() override;
    // The feedback window at a page of the portal: an open one moves there, a new one opens there.
    void openFeedback(const Quillet::FeedbackPath& path);
    void questionMenuDidClose();

    // Window events, from the window controller.
    void windowDidBecomeKey();
    void windowDidResignKey();
    void windowDidDeminiaturize();

    // The pages.
    [[nodiscard]] const std::shared_ptr<SpiltHomeBaseViewController>& switchItem() const { return switchItem_; }
    [[nodiscard]] const std::shared_ptr<SpiltHomeBaseViewController>& contentItem() const { return contentItem_; }
    [[nodiscard]] const SpiltHomeListenList& listenArray() const { return listenArray_; }
    [[nodiscard]] const std::shared_ptr<SpiltHomeConnectionViewModel>& homeConnectViewModel() const {
        return homeConnectViewModel_;
    }
    [[nodiscard]] const std::shared_ptr<SpiltHomeViewModel>& viewModel() const { return viewModel_; }

private:
    void setContentItem(std::shared_ptr<SpiltHomeBaseViewController> page);
    void relayToSidebar(const SpiltHomeEvent& event);
    void layoutPages();
    void orderTabs();
    // Brings toolbar items made after the content changed (a window built hidden makes them when it first shows)
    // in step with the content page and the history.
    void syncToolbarItems();
    template <class T> std::weak_ptr<T> weakAs() { return std::dynamic_pointer_cast<T>(shared_from_this()); }

    std::shared_ptr<SpiltHomeBaseViewController> switchItem_;
    std::shared_ptr<SpiltHomeBaseViewController> contentItem_;
    SpiltHomeToolbar* toolbar_ = nullptr;
    // The hairline between the toolbar and the content page.
    QWidget* toolbarSeparator_ = nullptr;
    // Whether Back and Forward are disabled, as the history last said; both until it says.
    std::pair<bool, bool> historyButtonsDisabled_{true, true};
    SpiltHomeListenList listenArray_;
    QPointer<SplitHomeQuestionMenu> questionMenuView_;
    QPointer<SplitHomeUserView> userView_;
    std::unique_ptr<CommonPopoverHandle> userViewPopup_;
    std::shared_ptr<SpiltHomeConnectionViewModel> homeConnectViewModel_;
    std::shared_ptr<SpiltHomeViewModel> viewModel_;
    std::shared_ptr<SpiltHomeBaseViewController> assistanceVC_;
    QPointer<MessageCenterWindowController> messageCenter_;
    std::optional<double> lastMessageCenterClickTime_;
};
