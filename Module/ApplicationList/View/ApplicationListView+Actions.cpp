/*
 * Handles what the user does in the application list: opening a row, its pin menu, the desktop
 * button, the sort order and the replacement of a pinned application. The handlers lock the weakly
 * held view model and skip its part of the work once it is gone. The order and replace views go up
 * through showPopup, which fills the slot it is given, and come down through closePopup; their
 * callbacks lead back into this view.
 */
#include "Common/Common/ProgramContext.h"
#include "Common/Common/ShellWindow.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupContentViewController.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/CommonMenuHandler.h"
#include "Common/UI/CustomLabel.h"
#include "Module/ApplicationList/View/ApplicationListMoreMenuView.h"
#include "Module/ApplicationList/View/ApplicationListView.h"
#include "Module/ApplicationList/View/ApplicationListViewPlacement.h"
#include "Module/ApplicationList/View/ApplicationReplaceView.h"
#include "Module/ApplicationList/View/ApplictaionSearchOrderView.h"
#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceInfoViewModel.h"
#include "Module/UIStyleSheet/Handy.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/Localizable.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/MacNavigationController.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// Null without a current device. goToDesktop stops on that, while clickApplication goes on and
// lets the model launch.
std::shared_ptr<DeviceModel> deviceOf(const ApplicationListViewModel& model) {
    return model.currentDeviceModel ? model.currentDeviceModel->deviceInfo : nullptr;
}

std::vector<StatisticsParam> applicationParams(const std::string& state, const ApplicationItemModel& application) {
    return {{"state_string", state},
            {"type_bool", application.pinedAt.has_value()},
            {"state_bool", application.appStatus == std::int64_t(1)}};
}

} // namespace

// A model that is gone, an input never set and an empty input all count as "default".
std::string ApplicationListView::searchState() const {
    const auto model = viewModel.lock();
    return model && model->userSearchInput && !model->userSearchInput->empty() ? "searching" : "default";
}

// Rows.

void ApplicationListView::clickApplication(const std::shared_ptr<ApplicationItemModel>& application) {
    if (!application)
        return;
    StatisticsEvent::report("click_app_list_app", applicationParams(searchState(), *application));
    const auto model = viewModel.lock();
    if (!model)
        return;
    // A device that is connected elsewhere gets the alert instead of a launch; the application
    // goes along so that the alert's callback can open the control window with it.
    const auto device = deviceOf(*model);
    if (device && device->localStatus == DeviceLocalStatus::hasConnectByOther)
        showTakeOverAlert(application);
    else
        model->launchApplication(application);
}

void ApplicationListView::clickSettings(const std::shared_ptr<ApplicationItemModel>& application,
                                        Ruvane::MacButton* sender) {
    if (!application)
        return;
    StatisticsEvent::report("click_app_list_settings", applicationParams(searchState(), *application));
    // The menu later reports only an action, so the application it belongs to is remembered here
    // for clickMenuAction.
    if (const auto model = viewModel.lock())
        model->currentMenuApplication = application;
    // The item has to be in place before showItemMenu, which derives the menu's size from the
    // number and titles of its actions.
    menuView_->updateItems(*application);
    showItemMenu(sender);
}

void ApplicationListView::showItemMenu(Ruvane::MacButton* sender) {
    // A menu still up is closed first, so that its own button, not this one, goes back to normal.
    if (itemMenu_->isShow && menuView_->isVisible())
        menuView_->hide();
    // resetHandle gives the button stored here its normal look back, so the new one is stored only
    // after the old menu is hidden.
    lastMoreButton_ = sender;
    if (!sender)
        return;
    const QRect bounds(sender->mapTo(this, QPoint(0, 0)), sender->size());
    const Ruvane::Rect rect = Ruvane::fromQt(QRectF(bounds), height());
    const double menuHeight = double(menuView_->actions().size()) * ApplicationListViewPlacement::kMenuItemHeight;
    const double menuWidth = menuSize(*menuView_).width();
    const Ruvane::Point origin = ApplicationListViewPlacement::itemMenuOrigin(rect, {menuWidth, menuHeight});
    itemMenu_->currentActionView = sender;
    // The placement's y counts up from the bottom of the view, Qt's down from the top: in a view
    // 600 high, an origin at y 150 becomes 450. popup() below wants screen coordinates, hence the
    // mapping.
    const QPoint topLeft(int(std::lround(origin.x)), int(std::lround(height() - origin.y)));
    menuView_->popup(mapToGlobal(topLeft));
    // popup() returns without waiting for a choice, so the flag is taken from the menu's actual
    // visibility.
    itemMenu_->isShow = menuView_->isVisible();
}

void ApplicationListView::clickMenuAction(ApplicationListMenuAction action) {
    const auto model = viewModel.lock();
    const auto application = model ? model->currentMenuApplication : nullptr;
    if (!application)
        return;
    // Whatever is not pin counts as unpin. No id of a replaced application is passed here, unlike
    // in didFinishReplace.
    const bool pin = action == ApplicationListMenuAction::pin;
    model->setPinned(pin, application, std::nullopt);
    StatisticsEvent::report("click_app_list_pinned", {{"type_string", pin ? "pinned" : "unpinned"}});
}

// Go to desktop.

void ApplicationListView::goToDesktop() {
    StatisticsEvent::report("click_app_list_desktop");
    const auto model = viewModel.lock();
    const auto device = model ? deviceOf(*model) : nullptr;
    if (!device)
        return;
    // The checks run from the state that rules the desktop out to the one that needs a question
    // first. The toast comes from an optional function that may also give null; the method ends
    // here in either case.
    if (device->localStatus == DeviceLocalStatus::offline) {
        if (auto* toast = model->toast ? model->toast() : nullptr)
            toast->showToast(text(Localizable::Application::deviceOfflineNotOperation()), std::nullopt, this, true,
                             ToastLevel::haveIconWithError, 1, 24, true);
        return;
    }
    if (device->localStatus == DeviceLocalStatus::hasConnectByOther) {
        showTakeOverAlert(nullptr);
        return;
    }
    const auto& windows = HomeDeviceViewModel::programWindows();
    // The focus function gets the first try; the model opens a control window only when that
    // function is unset or returns false.
    if (!(windows.focusControlWindow && windows.focusControlWindow(device->deviceID)))
        model->openControlWindow(nullptr, false);
}

// Does nothing without an active window to attach the alert to. The leading :: in the call below
// selects the free function of the same name; without it the name would resolve to this member.
void ApplicationListView::showTakeOverAlert(const std::shared_ptr<ApplicationItemModel>& application) {
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    // The callback holds the model weakly and does not capture this view, so a late answer neither
    // keeps the model alive nor reaches into a destroyed view.
    std::weak_ptr<ApplicationListViewModel> weakModel = viewModel;
    (void)::showTakeOverAlert(window, application != nullptr, [weakModel, application] {
        if (auto model = weakModel.lock())
            model->openControlWindow(application, true);
    });
}

// Sort order.

void ApplicationListView::clickOrderButton() {
    setOrderPopupShown(true);
}

void ApplicationListView::clickOrderTitle() {
    if (!isShowOrderViewPopup_)
        setOrderPopupShown(true);
}

// Popup, flag, selection, button look and title change together here, whichever way the popup
// opens or closes. The flag is set first because refreshStatusTitle reads it: while it is set, the
// title names the order even if there is search text.
void ApplicationListView::setOrderPopupShown(bool show) {
    isShowOrderViewPopup_ = show;
    if (show)
        presentOrderPopup();
    else
        closePopup(orderViewPopup_);
    const auto model = viewModel.lock();
    orderView()->updateSelection(model ? model->listDataOrderType : ApplicationListOrderType::lastOpenTime);
    updateOrderButton(show);
    orderView()->updateRowBackground(orderView()->lastOpenBg(), ApplictaionSearchOrderView::RowState::normal);
    orderView()->updateRowBackground(orderView()->letterBg(), ApplictaionSearchOrderView::RowState::normal);
    refreshStatusTitle();
}

void ApplicationListView::updateOrderButton(bool popupShown) {
    using State = Ruvane::MacButton::State;
    const QString icon = popupShown ? "application_list_order_hight_icon" : "application_list_order_normal_icon";
    // Asset names are the base name plus a state suffix, so the hover picture while the popup is
    // open is application_list_order_hight_icon_hover.
    orderButton_->setImage(assetImage(icon + "_normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    orderButton_->setImage(assetImage(icon + "_hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    orderButton_->setImage(assetImage(icon + "_click"), State::active, Ruvane::ImagePosition::imageOnly);
    orderTitle_->setTextColor(ColorAsset::named(popupShown ? "color-application-list-order-text-hight"
                                                           : "color-application-list-order-text-nomal")
                                  .color());
    orderButton_->setSelected(!orderButton_->isSelected());
}

void ApplicationListView::presentOrderPopup() {
    auto input = std::make_shared<CommonPopupInput>();
    input->customView = orderView();
    const Ruvane::Rect status = Ruvane::fromQt(QRectF(statusView_->geometry()), backgroudView_->height());
    const Ruvane::Point fix = ApplicationListViewPlacement::orderPopupFixPoint(status);
    input->fixPoint = QPointF(fix.x, fix.y);
    input->animationType = CommonPopupPresentAnimationType::alpha;
    input->needBackgroundClose = true;
    input->isNeedExtendOutside = true;
    input->removeCorner = true;
    orderView()->setFixedSize(statusView_->width(), 72);
    QPointer<ApplicationListView> weak(this);
    // A click outside goes through setOrderPopupShown, so that the flag, button and title change
    // along with the popup. The weak pointer covers a view destroyed while its popup is still up.
    input->backgroundCloseAction = [weak] {
        if (weak)
            weak->setOrderPopupShown(false);
    };
    (void)showPopup(orderViewPopup_, input);
}

void ApplicationListView::didSelectOrderType(ApplicationListOrderType type) {
    StatisticsEvent::report(type == ApplicationListOrderType::letter ? "click_app_list_alphabetical"
                                                                     : "click_app_list_time_sort");
    // The model changes before the popup closes, because setOrderPopupShown reads the order type
    // back from it for the selection and the title.
    if (const auto model = viewModel.lock())
        model->changeOrderType(type);
    setOrderPopupShown(false);
}

// Replace.

void ApplicationListView::showReplaceView(
    const std::shared_ptr<ApplicationItemModel>& application,
    const std::vector<std::shared_ptr<ApplicationItemModel>>& pinnedApplications) {
    replaceView()->update(application, pinnedApplications);
    auto input = std::make_shared<CommonPopupInput>();
    input->customView = replaceView();
    input->isNeedExtendOutside = true;
    input->removeCorner = true;
    input->animationType = CommonPopupPresentAnimationType::alpha;
    replaceView()->setFixedSize(524, 340);
    // The screen event below is reported only for a popup that was really put up.
    if (!showPopup(replacePopup_, input))
        return;
    StatisticsEvent::report("$AppViewScreen", {{"$title", "app_list_pinned_manage"}});
}

void ApplicationListView::didFinishReplace(const std::shared_ptr<ApplicationItemModel>& application,
                                           const std::shared_ptr<ApplicationItemModel>& replaced) {
    // The popup closes whatever the outcome. Both applications are needed for a change; if either
    // is null, this counts as a cancel and the model stays untouched.
    closePopup(replacePopup_);
    if (!application || !replaced) {
        StatisticsEvent::report("click_app_list_pinned_manage_cancel");
        return;
    }
    if (const auto model = viewModel.lock())
        model->setPinned(true, application, replaced->dappId);
    StatisticsEvent::report("click_app_list_pinned_manage_change");
}

// Pop-ups.

bool ApplicationListView::showPopup(std::shared_ptr<CommonPopup>& slot,
                                    const std::shared_ptr<CommonPopupInput>& input) {
    // The popup is shown in the navigation controller of the top page. Without one the slot keeps
    // its old value and the caller gets false.
    auto* top = Handy::topViewController();
    if (!top || !top->macNavigationController())
        return false;
    slot = std::make_shared<CommonPopup>(input);
    QPointer<ApplicationListView> weak(this);
    // This address is used after the function returns, so the slot has to be a member of this view
    // and not a local variable. The lambda hands it out only while the view still exists.
    auto* field = &slot;
    slot->dismissFinishCallBack = CommonPopup::releaseWhenDismissed(
        slot, [weak, field]() -> std::shared_ptr<CommonPopup>* { return weak ? field : nullptr; });
    slot->show(*top->macNavigationController());
    return true;
}

void ApplicationListView::closePopup(std::shared_ptr<CommonPopup>& popup) {
    // The root window comes to the front even when there is no popup left to close.
    if (const auto program = ProgramContext::current())
        if (const auto root = program->rootWindowController())
            if (auto* window = root->window())
                window->makeKeyAndOrderFront();
    if (!popup)
        return;
    // Dismissing can lead to the callback that releases the member behind `popup`, so this copy
    // keeps the object alive until the end of the function.
    auto shown = popup;
    // The input holds the custom view and the close action; the popup drops it here and the
    // content controller drops its own after the dismissal.
    shown->input.reset();
    if (const auto& content = shown->containerViewVC()) {
        if (auto* presenting = content->presentingViewController())
            presenting->dismissViewController(content.get());
        content->input.reset();
    }
}
