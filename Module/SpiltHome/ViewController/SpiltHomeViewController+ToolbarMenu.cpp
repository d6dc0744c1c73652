/*
 * Carries out the choices of the question menu and the user view by opening windows, a guide, an
 * alert or a web address. Most windows take one path: the program context opens them by controller
 * type name, openWindowOf() finds the result under that name, and centreOver() places it over the
 * home. Feedback with a path adds a step to this, and the message centre is kept by the home
 * itself with its own timing and position rules. Without a current program context, the windows
 * opened by name are quietly skipped.
 */
#include "BuildSettings.h"
#include "Common/Common/ProgramContext.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Common/UI/QtShellWindow.h"
#include "Module/DeviceGuide/ViewController/DeviceGuideViewController.h"
#include "Module/Feedback/FeedbackViewController.h"
#include "Module/Feedback/FeedbackWindowController.h"
#include "Module/MessageCenter/ViewController/BaseWebViewController.h"
#include "Module/MessageCenter/Windows/MessageCenterWindowController.h"
#include "Module/SpiltHome/View/SplitHomeUserView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/Clock.h"
#include "Platform/Workspace.h"
#include "Ruvane/Popover.h"

#include <QUrl>
#include <QWidget>

namespace {

// Centres a window over the home window, keeping its size.
void centreOver(QWidget* window, const QWidget* home) {
    // Callers pass lookups straight in, so a missing window or home simply means no move.
    if (!window || !home)
        return;
    const QRect frame = home->frameGeometry();
    // Uses frames, title bars included. A home at x 100 and 1200 wide puts a window 400 wide at
    // 100 + 400 = 500; a wider window sticks out equally on both sides.
    window->move(frame.x() + (frame.width() - window->frameGeometry().width()) / 2,
                 frame.y() + (frame.height() - window->frameGeometry().height()) / 2);
}

// Returns the first window whose controller type name matches exactly, skipping shell windows that
// are not QtShellWindow, or null when there is none.
QWidget* openWindowOf(const ProgramContext& program, const std::string& controllerType) {
    for (ShellWindow* window : program.windows())
        if (auto* shown = dynamic_cast<QtShellWindow*>(window);
            shown && shown->windowControllerTypeName() == controllerType)
            return shown->widget();
    return nullptr;
}

} // namespace

void SpiltHomeViewController::toolBarMenuAction(SpiltHomeToolBarMenuAction action) {
    switch (action) {
    case SpiltHomeToolBarMenuAction::feedback:
        showSingleWindow("FeedbackWindowController");
        break;
    case SpiltHomeToolBarMenuAction::customerService:
        openCustomerService();
        break;
    case SpiltHomeToolBarMenuAction::addDeviceGuide: {
        // Reported as 1 until the grouped list has loaded. After that the groups are added up: 2
        // mobile, 1 desktop and 0 TV devices give 3, and empty groups give 0.
        int64_t count = 1;
        if (const auto& grouped = SpiltHomeDeviceData::shared().myDeviceListResponseData)
            count = int64_t(grouped->mobileDevices.size() + grouped->desktopDevices.size() + grouped->tvDevices.size());
        StatisticsEvent::report("click_menu_add_device_guide_newUI", {{"count_num", Morvith::AnyValue(count)}});
        (void)DeviceGuideViewController::present(weakAs<SpiltHomeBaseDelegate>().lock());
        break;
    }
    case SpiltHomeToolBarMenuAction::about:
        showSingleWindow("AboutAppWindowController");
        break;
    case SpiltHomeToolBarMenuAction::setting:
        showAppSettingWindow();
        break;
    case SpiltHomeToolBarMenuAction::logout:
        // An open popover contains the user view, so it is closed before that view is asked for
        // its alert.
        if (isUserPopoverShown())
            userViewPopup_->popover().performClose();
        userView().showLogoutAlert();
        break;
    case SpiltHomeToolBarMenuAction::downloadMobile:
        StatisticsEvent::report("click_menu_add_mobile_device_newUI");
        showSingleWindow("DownloadMobileWindowController");
        break;
    // Needs nothing from the home here; listed so that the switch names the action.
    case SpiltHomeToolBarMenuAction::logoutSuccess:
        break;
    }
}

void SpiltHomeViewController::openCustomerService() {
    const QUrl url(QString::fromStdString(BuildSettings::kCustomerServiceURL), QUrl::StrictMode);
    // An empty address is checked for separately from an invalid one, and either ends the action
    // without a statistics event.
    if (!url.isValid() || url.isEmpty())
        return;
    auto program = ProgramContext::current();
    auto workspace = program ? program->workspace() : nullptr;
    if (!workspace)
        return;
    workspace->openURL(url.toString().toStdString());
    StatisticsEvent::report("click_mine_cs");
}

void SpiltHomeViewController::showSingleWindow(const std::string& windowControllerType) {
    auto program = ProgramContext::current();
    if (!program)
        return;
    program->openAutoManagedWindow(windowControllerType);
    // Runs on each request, so a window that was already open is moved back over the home as well.
    centreOver(openWindowOf(*program, windowControllerType), view() ? view()->window() : nullptr);
}

void SpiltHomeViewController::showAppSettingWindow() {
    showSingleWindow("AppSettingWindowController");
}

void SpiltHomeViewController::openFeedback(const Quillet::FeedbackPath& path) {
    auto program = ProgramContext::current();
    if (!program)
        return;
    program->openAutoManagedWindow("FeedbackWindowController");
    QWidget* window = openWindowOf(*program, "FeedbackWindowController");
    auto* base = dynamic_cast<BaseWindow*>(window);
    // The path can be set only after opening, as the controller is reached through the window's
    // delegate. If a cast fails, the window still opens, just without the path.
    if (auto* controller = base ? dynamic_cast<FeedbackWindowController*>(base->delegate()) : nullptr)
        controller->contentVC().setPath(path);
    centreOver(window, view() ? view()->window() : nullptr);
}

MessageCenterWindowController* SpiltHomeViewController::messageCenter() const {
    return messageCenter_;
}

void SpiltHomeViewController::showMessageCenter() {
    QWidget* home = view() ? view()->window() : nullptr;
    const double now = Clock::current().now();
    // A click less than 1 after the last handled one brings the window forward without reloading
    // it. The stored time is not renewed: after a click at 10.0, one at 10.6 is cut short, but one
    // at 11.1 is handled in full.
    if (lastMessageCenterClickTime_ && now - *lastMessageCenterClickTime_ < 1) {
        if (messageCenter_ && messageCenter_->window()) {
            centreOver(messageCenter_->window(), home);
            messageCenter_->showWindow();
        }
        return;
    }
    lastMessageCenterClickTime_ = now;
    // Stays false for a reused window, which is therefore centred over the home again.
    bool restored = false;
    if (messageCenter_) {
        messageCenter_->contentVC()->reloadWebview();
    } else {
        auto* controller = new MessageCenterWindowController();
        messageCenter_ = controller;
        if (const auto& append = MessageCenterWindowController::programRegistry().append)
            append(controller);
        const auto weakSelf = weakAs<SpiltHomeViewController>();
        // Clears the pointer when the window closes, so that the next click builds a new
        // controller instead of using the closed one.
        controller->windowIsClose = [weakSelf] {
            if (auto self = weakSelf.lock())
                self->messageCenter_ = nullptr;
        };
        const QPoint before = controller->window()->pos();
        controller->restoreWindowPosition();
        // Judged by movement: a restore that leaves the window where it was counts as none, and
        // the window is centred.
        restored = controller->window()->pos() != before;
    }
    // A window put back where it stood for this device stays there.
    if (!restored)
        centreOver(messageCenter_->window(), home);
    // Shown last, once its position is settled, so it does not jump on screen.
    messageCenter_->showWindow();
}
