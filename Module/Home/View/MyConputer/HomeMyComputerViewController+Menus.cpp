#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Popup/LayerAnimateView.h"
#include "Common/Popup/PopupViewController.h"
#include "Module/Home/View/MyConputer/EditMyComputerNameView.h"
#include "Module/Home/View/MyConputer/HomeMyComputerViewController.h"
#include "Module/Home/View/MyConputer/LocalComputerCellView.h"
#include "Module/Home/ViewModel/HomeListViewModel.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/MacNavigationController.h"

#include <QLineEdit>
#include <QPointer>

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Yes and No, both closing the pop-up before their handler runs.
void addAnswers(PopupViewController& popup, std::function<void()> no, std::function<void()> yes) {
    popup.actions.push_back(std::make_shared<PopUpAction>(text(Localizable::Alert::no()), PopUpActionStyle::cancel,
                                                          true, [no = std::move(no)](PopUpAction&, Ruvane::MacButton*) {
                                                              if (no)
                                                                  no();
                                                          }));
    popup.actions.push_back(std::make_shared<PopUpAction>(text(Localizable::Alert::yes()), PopUpActionStyle::confirm,
                                                          true,
                                                          [yes = std::move(yes)](PopUpAction&, Ruvane::MacButton*) {
                                                              if (yes)
                                                                  yes();
                                                          }));
}

} // namespace

QPoint HomeMyComputerViewController::cardMenuOrigin(QPoint senderOrigin, int menuWidth) {
    return {senderOrigin.x() - menuWidth, senderOrigin.y()};
}

QPoint HomeMyComputerViewController::localCardMenuOrigin(QPointF senderOriginBottomLeft, double pageHeight,
                                                         int menuWidth) {
    // The page's y axis points up there: its top edge sits at the button's origin.
    return {int(senderOriginBottomLeft.x()) - menuWidth, int(pageHeight - senderOriginBottomLeft.y())};
}

void HomeMyComputerViewController::didClickMoreButton(Ruvane::MacButton* sender, int item) {
    showCardMenu(sender, item);
}

void HomeMyComputerViewController::showCardMenu(Ruvane::MacButton* sender, int item) {
    localComputerCardMenu_->hide();
    auto& list = listViewModel();
    if (!sender || item < 0 || item >= list->numberOfItems())
        return;
    if (list->cellModels[size_t(item)]->isOtherDevice)
        computerCardMenu_->layoutForSharedDevice();
    else
        computerCardMenu_->setupViews();
    // The button's origin is its bottom-left corner; the grid counts y down, so the menu's top meets the button's
    // bottom.
    const QPoint origin =
        cardMenuOrigin(sender->mapTo(collectionView_, QPoint(0, sender->height())), computerCardMenu_->width());
    if (computerCardMenu_->isHidden() || computerCardMenu_->pos() != origin) {
        computerCardMenu_->nowIndexPath = item;
        computerCardMenu_->move(origin);
        computerCardMenu_->show();
        computerCardMenu_->raise();
    } else {
        computerCardMenu_->hide();
    }
}

void HomeMyComputerViewController::showLocalCardMenu(Ruvane::MacButton* sender) {
    computerCardMenu_->hide();
    if (!sender)
        return;
    // The button's bottom-left corner, counted from the page's bottom edge.
    const QPoint bottomLeft = sender->mapTo(view(), QPoint(0, sender->height()));
    const double pageHeight = view()->height();
    localComputerCardMenu_->layoutForThisMac();
    localComputerCardMenu_->setVisible(localComputerCardMenu_->isHidden());
    localComputerCardMenu_->move(localCardMenuOrigin(QPointF(bottomLeft.x(), pageHeight - bottomLeft.y()), pageHeight,
                                                     localComputerCardMenu_->width()));
    localComputerCardMenu_->raise();
}

void HomeMyComputerViewController::showDeviceDetails(ComputerCardMenuView& menu, int item) {
    auto& list = listViewModel();
    std::shared_ptr<ComputerCellModel> model;
    if (&menu == localComputerCardMenu_)
        model = list->currentDevice;
    else if (item >= 0 && item < list->numberOfItems())
        model = list->cellModels[size_t(item)];
    if (!model || !model->deviceId)
        return;
    auto details = parts_.makeDetails ? parts_.makeDetails(*model->deviceId) : nullptr;
    DataEvent("show_device_info", {{"device_id", Morvith::AnyValue(*model->deviceId)}});
    if (auto* stack = macNavigationController(); stack && details)
        stack->pushViewController(details, false, nullptr);
    hideMenus();
}

void HomeMyComputerViewController::computerCardMenuDidClickDetail(ComputerCardMenuView& menu, int item) {
    showDeviceDetails(menu, item);
}

void HomeMyComputerViewController::computerCardMenuDidClickDelete(ComputerCardMenuView&, int item) {
    listViewModel()->deleteDevice(item);
    hideMenus();
}

void HomeMyComputerViewController::computerCardMenuDidClickEditName(ComputerCardMenuView& menu, int item) {
    listViewModel()->editComputerName(item, &menu == localComputerCardMenu_);
    hideMenus();
}

bool HomeMyComputerViewController::present(const std::shared_ptr<PopupViewController>& popup) {
    auto* stack = macNavigationController();
    if (!stack)
        return false;
    popup_ = popup;
    popup->present(*stack);
    return true;
}

bool HomeMyComputerViewController::presentRemoval(const std::string& title, const std::string& subtitle,
                                                  std::function<void()> no, std::function<void()> yes) {
    if (!macNavigationController())
        return false;
    auto popup = std::make_shared<PopupViewController>(text(title), text(subtitle), std::nullopt, true);
    popup->horizontalInset = 34;
    popup->verticalInset = 34;
    addAnswers(*popup, std::move(no), std::move(yes));
    return present(popup);
}

bool HomeMyComputerViewController::presentRename(const std::string& name, std::function<void()> no,
                                                 std::function<void(const std::string& text)> yes) {
    if (!macNavigationController())
        return false;
    auto* editView = new EditMyComputerNameView(text(name));
    auto popup = std::make_shared<PopupViewController>(editView, true, 34, 34);
    QPointer<EditMyComputerNameView> field(editView);
    // Read when Yes is clicked: the handler runs after the pop-up has gone.
    auto typed = std::make_shared<std::string>();
    addAnswers(*popup, no, [typed, yes = std::move(yes)] {
        if (yes)
            yes(*typed);
    });
    auto confirm = popup->actions.back();
    auto answer = confirm->handler;
    confirm->handler = [field, typed, answer](PopUpAction& action, Ruvane::MacButton* button) {
        if (field)
            *typed = field->textInput()->text().toStdString();
        answer(action, button);
    };
    // The view's own Save button and Return answer like Yes, its Cancel like No.
    std::weak_ptr<PopupViewController> weakPopup = popup;
    editView->confirm = [weakPopup, field, typed] {
        if (auto shown = weakPopup.lock()) {
            if (field)
                *typed = field->textInput()->text().toStdString();
            shown->clickConfirmButton();
        }
    };
    // The view has closed the pop-up itself by then.
    editView->cancel = std::move(no);
    const bool shown = present(popup);
    if (shown && field)
        field->focusTextInput();
    return shown;
}

void HomeMyComputerViewController::clickDownloadButton() {
    showMobileDownload();
}

void HomeMyComputerViewController::showMobileDownload() {
    if (!macNavigationController() || !parts_.makeMobileQRCodeView)
        return;
    auto popup = std::make_shared<PopupViewController>(parts_.makeMobileQRCodeView(), false, 0, 0);
    if (present(popup) && popup->containerView())
        popup->containerView()->setLayerBackgroundColor(Qt::transparent);
}
