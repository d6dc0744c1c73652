/*
 * Carries out what the title bar asks of the home tab: menus, pop-up pages, web addresses, the
 * message window and the connection panel. The pop-up pages all go through showPopupPage, which
 * keeps each popup in its own field until it is dismissed. The user menu, the function menu and
 * the connection panel are made once and reused, so their code must leave them ready for the next
 * showing. Actions that open something first clear the title bar's selection.
 */
#include "Common/Common/AppInfo.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Module/Home/View/AboutView.h"
#include "Module/Home/View/MyConputer/MobileQRCodeView.h"
#include "Module/Home/View/TitleMenuView/HomeMenuPlacement.h"
#include "Module/Home/View/TitleMenuView/HomeMenuPopView.h"
#include "Module/Home/View/TitleMenuView/NavigationUserMenuView.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverView.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverViewButton.h"
#include "Module/Home/View/TitleMenuView/TitleBarView.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/ViewModel/HomeWebAddresses.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/UIStyleSheet/Handy.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Platform/Clock.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/MacNavigationController.h"
#include "Ruvane/Popover.h"

#include <QCursor>
#include <QUrl>

namespace {

// A second click on the message button within this many seconds only brings the window forward.
constexpr double kMessageCenterClickInterval = 1.0;

// Holds the user menu while its popover shows.
class UserMenuPage final : public BaseViewController {
public:
    void loadView() override {
        auto* root = new BaseView();
        root->setLayerBackgroundColor(QColor(Qt::transparent));
        root->resize(NavigationUserMenuView::kWidth, NavigationUserMenuView::kHeight);
        setView(root);
    }
};

// The controller must already be owned by a shared_ptr, or shared_from_this throws. Callbacks kept
// by the controller's own popups hold this weak form, since a strong one would keep the controller
// alive through itself.
std::weak_ptr<HomeTabViewController> weakTab(HomeTabViewController& tab) {
    return std::static_pointer_cast<HomeTabViewController>(tab.shared_from_this());
}

} // namespace

// Does nothing when the controller is in no stack or in one without the custom title bar.
void HomeTabViewController::resetTitleBar() {
    if (auto* stack = titleBarStack())
        stack->customTitleBar().resetSelection();
}

HomeMenuPopView& HomeTabViewController::functionMenuView() {
    if (!functionMenuView_) {
        functionMenuView_ = std::make_unique<HomeMenuPopView>(QString());
        functionMenuView_->actionDelegate = std::dynamic_pointer_cast<NavigationTitleBarDelegate>(shared_from_this());
    }
    return *functionMenuView_;
}

// The parent given here doubles as a state: showUserMenu takes a menu whose parent is the page to
// be free for showing.
NavigationUserMenuView& HomeTabViewController::navigationUserView() {
    if (!navigationUserView_) {
        // Parked hidden on the page between showings.
        navigationUserView_ = new NavigationUserMenuView(view());
        navigationUserView_->hide();
        navigationUserView_->delegate = std::dynamic_pointer_cast<NavigationTitleBarDelegate>(shared_from_this());
    }
    return *navigationUserView_;
}

// field is a pointer to the member that keeps this popup, which lets one routine serve every kind
// of page. event may be null, and is otherwise reported only after the popup was shown.
void HomeTabViewController::showPopupPage(PopupField field, const std::shared_ptr<Ruvane::ViewController>& controller,
                                          QWidget* content, QSize size, const char* event) {
    // The popup goes on the stack of the topmost controller, which need not be this one.
    Ruvane::ViewController* top = Handy::topViewController();
    Ruvane::MacNavigationController* stack = top ? top->macNavigationController() : nullptr;
    if (!stack || !content) {
        // A page made for nothing is let go; a plain view has no owner yet.
        if (!controller && content)
            content->deleteLater();
        return;
    }
    auto input = std::make_shared<CommonPopupInput>();
    input->customViewController = controller;
    input->customView = content;
    input->background = Colors::color_device_manage_popup_bg.color();
    content->setFixedSize(size);
    auto popup = std::make_shared<CommonPopup>(input);
    // The field keeps the popup alive after this method returns. Assigning it also drops the hold
    // on a popup stored there before.
    this->*field = popup;
    const auto weak = weakTab(*this);
    popup->dismissFinishCallBack =
        CommonPopup::releaseWhenDismissed(popup, [weak, field]() -> std::shared_ptr<CommonPopup>* {
            // The field is looked up again at dismissal through the weak pointer, so nothing is
            // touched if the controller has gone.
            auto self = weak.lock();
            return self ? &((*self).*field) : nullptr;
        });
    popup->show(*stack);
    if (event)
        StatisticsEvent::report(event);
}

void HomeTabViewController::showSetting() {
    resetTitleBar();
    // Counted even when nothing can show.
    StatisticsEvent::report("click_mine_setting");
    // A missing or failing factory gives a null page and so null content, which showPopupPage
    // turns into no popup.
    auto page = parts_.titleBarPages.makeSetting ? parts_.titleBarPages.makeSetting() : nullptr;
    showPopupPage(&HomeTabViewController::settingPopup_, page, page ? page->view() : nullptr, QSize(524, 360), nullptr);
}

void HomeTabViewController::showDeviceManage() {
    resetTitleBar();
    auto page = parts_.titleBarPages.makeDeviceManage ? parts_.titleBarPages.makeDeviceManage() : nullptr;
    showPopupPage(&HomeTabViewController::deviceManagePopup_, page, page ? page->view() : nullptr, QSize(716, 540),
                  "click_mine_device_manage");
}

void HomeTabViewController::showFeedback() {
    resetTitleBar();
    auto page = parts_.titleBarPages.makeFeedback ? parts_.titleBarPages.makeFeedback() : nullptr;
    showPopupPage(&HomeTabViewController::feedbackPopup_, page, page ? page->view() : nullptr, QSize(716, 540),
                  nullptr);
}

void HomeTabViewController::showRemoteHelp() {
    resetTitleBar();
    auto page = parts_.titleBarPages.makeAssistance ? parts_.titleBarPages.makeAssistance() : nullptr;
    showPopupPage(&HomeTabViewController::assistancePopup_, page, page ? page->view() : nullptr, QSize(420, 458),
                  nullptr);
}

void HomeTabViewController::showDownloadMobile() {
    resetTitleBar();
    // No controller is passed with a plain view, which tells showPopupPage to delete the view
    // itself if there is no stack to show it on.
    showPopupPage(&HomeTabViewController::downLoadPopup_, nullptr, new MobileQRCodeView(), QSize(228, 320),
                  "click_mine_download_mobile");
}

void HomeTabViewController::showAbout() {
    resetTitleBar();
    auto* about = new AboutView();
    // Without an opener in parts_ the view is left with the one it already has.
    if (parts_.openURL)
        about->openURL = parts_.openURL;
    showPopupPage(&HomeTabViewController::aboutPop_, nullptr, about, QSize(228, AppInfo::isOversea() ? 320 : 356),
                  "click_setting_about");
}

void HomeTabViewController::showFAQ() {
    resetTitleBar();
    // Strict parsing makes a malformed address invalid, and then the page is neither opened nor
    // counted as a click.
    const QUrl url(QString::fromStdString(HomeWebAddresses::faq(AppInfo::isOversea())), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty() || !parts_.openURL)
        return;
    parts_.openURL(url.toString().toStdString());
    StatisticsEvent::report("click_mine_qa");
}

void HomeTabViewController::showCustomerService() {
    resetTitleBar();
    const QUrl url(QString::fromStdString(HomeWebAddresses::customerService()), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty() || !parts_.openURL)
        return;
    parts_.openURL(url.toString().toStdString());
    StatisticsEvent::report("click_mine_cs");
}

void HomeTabViewController::showFunctionMenu(TitleBarView& from, Ruvane::MacButton& sender) {
    auto* stack = macNavigationController();
    QWidget* page = view();
    QWidget* shownIn = stack ? stack->view() : nullptr;
    if (!page || !shownIn)
        return;
    // The button's bottom-left corner in the page, in the page's bottom-left coordinates.
    (void)from;
    // Qt measures from the top and the placement rules from the bottom, so y is flipped. In a page
    // 704 high, a button 30 high whose top is at 10 gets y = 704 - 10 - 30 = 664.
    const QPoint topLeft = page->mapFromGlobal(sender.mapToGlobal(QPoint(0, 0)));
    const Ruvane::Rect frame(topLeft.x(), page->height() - topLeft.y() - sender.height(), sender.width(),
                             sender.height());
    // The result is flipped back to top-left coordinates, then mapped through the stack's view to
    // the screen position that popup takes.
    const auto location = HomeMenuPlacement::toTopLeft(
        HomeMenuPlacement::functionMenuLocation(frame, AppInfo::isOversea()), page->height());
    const QPoint inStack = page->mapTo(shownIn, QPoint(int(location.x), int(location.y)));
    functionMenuView().popup(shownIn->mapToGlobal(inStack));
}

void HomeTabViewController::showUserMenu(Ruvane::MacButton& from) {
    auto& user = navigationUserView();
    // The menu view is reused, so a look left over from the last showing is cleared here.
    user.logoutButton().setButtonState(Ruvane::MacButton::State::normal);
    // Any other parent means the menu is still inside a popover, and going on would pull it out of
    // that one.
    if (user.parentWidget() != view())
        return;
    auto page = std::make_shared<UserMenuPage>();
    QWidget* holder = page->view();
    user.setParent(holder);
    user.setGeometry((holder->width() - NavigationUserMenuView::kWidth) / 2,
                     (holder->height() - NavigationUserMenuView::kHeight) / 2, NavigationUserMenuView::kWidth,
                     NavigationUserMenuView::kHeight);
    user.show();

    navigationUserPopup_ = std::make_unique<CommonPopoverHandle>(page);
    navigationUserPopup_->popover().setContentSize(
        QSize(NavigationUserMenuView::kWidth, NavigationUserMenuView::kHeight));
    navigationUserPopup_->popover().behavior = Ruvane::Popover::Behavior::transient;
    const auto weak = weakTab(*this);
    // Runs when the popover closes, and undoes both changes made for the showing: the menu's
    // parent and the button's selection.
    navigationUserPopup_->popoverDidCloseHandle = [weak](QObject* shownFrom, Ruvane::Popover&) {
        auto self = weak.lock();
        auto* button = dynamic_cast<Ruvane::MacButton*>(shownFrom);
        if (!self || !button)
            return;
        if (self->navigationUserView_) {
            self->navigationUserView_->hide();
            // The menu must leave the holder before the holder is destroyed, since Qt deletes a
            // widget's children with it. Being back on the page also lets showUserMenu pass its
            // parent check again.
            self->navigationUserView_->setParent(self->view());
        }
        button->setSelected(false);
        // Closed with the pointer still on the button: it keeps its hover look.
        if (button->rect().contains(button->mapFromGlobal(QCursor::pos())))
            button->insertState(Ruvane::MacButton::State::hover);
    };
    from.setSelected(true);
    navigationUserPopup_->show(from.rect(), &from, Ruvane::PopoverEdge::below);
}

// An ignored click does not move the stored time. With clicks at 0, 0.6 and 1.2 seconds, the
// second only raises the window, while the third is measured from 0 and reloads it.
void HomeTabViewController::showMessageCenter() {
    const double now = Clock::current().now();
    if (lastMessageCenterClickTime_ && now - *lastMessageCenterClickTime_ < kMessageCenterClickInterval) {
        if (messageCenter_)
            messageCenter_->makeKeyAndOrderFront();
        return;
    }
    lastMessageCenterClickTime_ = now;
    if (messageCenter_) {
        messageCenter_->reloadPage();
    } else if (parts_.titleBarPages.makeMessageCenter) {
        const auto weak = weakTab(*this);
        // The callback empties messageCenter_, so that a later click past the interval makes a new
        // window instead of reloading the old one.
        messageCenter_ = parts_.titleBarPages.makeMessageCenter([weak] {
            if (auto self = weak.lock())
                self->messageCenter_ = nullptr;
        });
    }
    if (messageCenter_)
        messageCenter_->makeKeyAndOrderFront();
}

// Moves the one shared panel onto the page under the pointer and takes it off again when the
// pointer leaves.
void HomeTabViewController::connectStatusHover(bool inside) {
    auto& panel = connectStatusView();
    if (!inside) {
        HomeDeviceViewKit::shared().hasTopConnectStatus = false;
        panel.hide();
        // Without a parent the panel is not deleted along with the page it was shown on; the
        // controller's destructor deletes it in this state.
        panel.setParent(nullptr);
        return;
    }
    resetTitleBar();
    if (panel.parentWidget() && !panel.isHidden())
        return;
    // The panel is placed on the top page of the stack, which may be one pushed over the home
    // page.
    auto* stack = currentController_ ? currentController_->macNavigationController() : nullptr;
    const auto top = stack ? stack->topViewController() : nullptr;
    QWidget* page = top ? top->view() : nullptr;
    if (!page)
        return;
    HomeDeviceViewKit::shared().hasTopConnectStatus = true;
    panel.setParent(page);
    // The panel's right edge lies 26 in from the page's. In a page 1100 wide that is 1074, so a
    // button centred at x = 1000 puts the arrow 74 from that edge.
    const int right = page->width() - 26;
    if (auto* titled = dynamic_cast<NavigationControllerWithTitlebar*>(stack)) {
        // The arrow points at the connection button.
        QWidget* button = titled->customTitleBar().connectState();
        const QPoint centre = page->mapFromGlobal(button->mapToGlobal(button->rect().center()));
        panel.setTopIconCentreFromRight(double(right - centre.x()));
    }
    const int width = panel.sizeHint().width();
    // The panel reaches above its box by the arrow's height.
    panel.setGeometry(TitleBarPopoverView::boxFrame(
        QRect(right - width, int(UIAdaptorQt::titleBarHeight()) + 8, width, int(TitleBarPopoverView::kHeight))));
    panel.show();
    panel.raise();
}

void HomeTabViewController::connectStatusClicked() {
    const auto model = connectStatusView().model();
    // Clicks count only in the error state; in any other the connection is left as it is.
    if (model && model->connectionState.value() == HomeConnectionState::error)
        model->reconnect();
}

void HomeTabViewController::logout() {
    // The popover is closed before the alert is asked for, because the menu view that shows the
    // alert is the one the popover holds.
    if (navigationUserPopup_ && navigationUserPopup_->popover().isShown())
        navigationUserPopup_->popover().performClose();
    resetTitleBar();
    navigationUserView().showLogoutAlert();
}

void HomeTabViewController::dismissNavigationMenu() {
    resetTitleBar();
}
