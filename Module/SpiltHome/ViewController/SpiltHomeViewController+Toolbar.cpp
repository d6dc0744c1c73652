/*
 * Builds the toolbar's items, routes their clicks and keeps the device title and state in step
 * with the selected device. A button's mouse callback decides which half of a click counts and
 * calls toolbarClick(), which sends an event to the sidebar pages, reloads, or opens a menu,
 * popover or window. The question menu is made once and reused, while the account popover is new
 * each time around one lasting user view. Both take the pointer away from the button that opened
 * them, so their closing code sets that button's look again.
 */
#include "Common/UI/CommonPopoverHandle.h"
#include "Common/UI/CustomLabel.h"
#include "Module/SpiltHome/View/SpiltHomeToolbar.h"
#include "Module/SpiltHome/View/SplitHomeQuestionMenu.h"
#include "Module/SpiltHome/View/SplitHomeToolbarDeviceStateView.h"
#include "Module/SpiltHome/View/SplitHomeToolbarDeviceTitleView.h"
#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"
#include "Module/SpiltHome/View/SplitHomeUserView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/Popover.h"

#include <QPointer>

namespace {

QSize itemSize(SpiltHomeToolbarType type) {
    switch (type) {
    case SpiltHomeToolbarType::spiltHomeBack:
    case SpiltHomeToolbarType::spiltHomeForward:
        return {19, 28};
    case SpiltHomeToolbarType::spiltHomeDeviceState:
        return {80, 20};
    default:
        return {36, 28};
    }
}

// The page the account popover shows: the user view, pinned at its size and centred.
class UserPopoverPage final : public BaseViewController {
public:
    // Borrows the user view for as long as the popover lives. Loading makes it a child of this
    // page's view, so it has to be given back before the page is destroyed, or Qt would delete it
    // too; the close handler in toggleUserPopover() does that.
    explicit UserPopoverPage(QWidget* userView) : userView_(userView) {}
    void loadView() override {
        BaseViewController::loadView();
        view()->setAutoFillBackground(false);
        view()->resize(SplitHomeUserView::kWidth, SplitHomeUserView::kHeight);
        if (userView_) {
            userView_->setParent(view());
            userView_->setGeometry(0, 0, SplitHomeUserView::kWidth, SplitHomeUserView::kHeight);
            userView_->show();
        }
    }

private:
    QPointer<QWidget> userView_;
};

} // namespace

// Returns null for an unknown identifier. The device state and title are passive displays and
// return early; the remaining types share one button class and one mouse callback.
QWidget* SpiltHomeViewController::makeToolbarItem(const std::string& identifier) {
    const auto type = SpiltHomeToolbarIdentifier::typeOf(identifier);
    switch (type) {
    case SpiltHomeToolbarType::unknow:
        return nullptr;
    case SpiltHomeToolbarType::spiltHomeDeviceState: {
        auto* state = new SplitHomeToolbarDeviceStateView();
        state->setFixedSize(itemSize(type));
        return state;
    }
    case SpiltHomeToolbarType::spiltHomeTitle: {
        auto* title = new SplitHomeToolbarTitleView();
        title->setFixedHeight(22);
        return title;
    }
    default:
        break;
    }
    auto* button = new SplitHomeToolbarNormalView();
    // The button is larger than its nominal size by the margins it needs for drawing. With margins
    // of 2 on each side, a 19 by 28 back button would become 23 by 32.
    button->setFixedSize(itemSize(type).grownBy(SplitHomeToolbarNormalView::drawingOverflow(type)));
    button->setType(type);
    // Weak, since the button keeps this callback and may outlive the home; the lock then holds the
    // home for the length of one click.
    const auto weakSelf = weakAs<SpiltHomeViewController>();
    button->mouseCallBack = [weakSelf](SpiltHomeToolbarType clicked, MouseAction action,
                                       SplitHomeToolbarNormalView& view) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        switch (clicked) {
        // Back and forward act on release. Reload starts its work on press and its rotation on
        // release, and the last group opens its menu, popover or window on press.
        case SpiltHomeToolbarType::spiltHomeBack:
        case SpiltHomeToolbarType::spiltHomeForward:
            if (action == MouseAction::up)
                self->toolbarClick(clicked);
            break;
        case SpiltHomeToolbarType::spiltHomeReloadData:
            if (action == MouseAction::down)
                self->toolbarClick(clicked);
            else if (action == MouseAction::up)
                view.startRotation();
            break;
        case SpiltHomeToolbarType::spiltHomeMore:
        case SpiltHomeToolbarType::spiltHomeMessageCenter:
        case SpiltHomeToolbarType::spiltHomeShowUserInfo:
            if (action == MouseAction::down)
                self->toolbarClick(clicked);
            break;
        default:
            break;
        }
    };
    return button;
}

void SpiltHomeViewController::toolbarClick(SpiltHomeToolbarType type) {
    switch (type) {
    case SpiltHomeToolbarType::spiltHomeBack:
    case SpiltHomeToolbarType::spiltHomeForward: {
        // Goes to each listening page of type switchDevice. The value is an int64_t, so a receiver
        // has to cast to exactly that type. SpiltHomeSidebarPlaceholderViewController ignores both
        // codes.
        const SpiltHomeEvent event{
            type == SpiltHomeToolbarType::spiltHomeBack ? SpiltHomeEvent::back : SpiltHomeEvent::forward, int64_t(1)};
        for (const auto& page : listenArray_.pages(SpiltHomePageType::switchDevice))
            page->receiveHomeEvent(event);
        break;
    }
    case SpiltHomeToolbarType::spiltHomeReloadData:
        handleViewModelCallback(SpiltHomeViewModelCallbackType::reloadData);
        break;
    case SpiltHomeToolbarType::spiltHomeMore:
        showQuestionMenu();
        break;
    case SpiltHomeToolbarType::spiltHomeShowUserInfo:
        toggleUserPopover();
        break;
    case SpiltHomeToolbarType::spiltHomeMessageCenter:
        showMessageCenter();
        break;
    default:
        break;
    }
}

void SpiltHomeViewController::setDeviceStateItemHidden(bool hidden) {
    if (!toolbar_)
        return;
    // The layout calls return a value only when they changed something, so hiding an item that is
    // already hidden does not reload the toolbar.
    const bool changed =
        hidden ? toolbar_->layout().hideDeviceState().has_value() : toolbar_->layout().showDeviceState().has_value();
    if (changed)
        toolbar_->reloadItems();
}

void SpiltHomeViewController::updateToolbarTitle(const QString& title) {
    auto* view =
        toolbar_ ? dynamic_cast<SplitHomeToolbarTitleView*>(toolbar_->itemView(SpiltHomeToolbarIdentifier::deviceTitle))
                 : nullptr;
    // Covers three cases at once: no toolbar, no title item in it, and an item of another class.
    if (!view)
        return;
    view->titleLabel().setTextColor(Colors::Black_90.color());
    view->setTitle(title);
    toolbar_->reloadItems();
}

void SpiltHomeViewController::updateToolbarDeviceTitle() {
    const auto& device = SpiltHomeDeviceData::shared().currentSelectDevice();
    auto* view =
        toolbar_ ? dynamic_cast<SplitHomeToolbarTitleView*>(toolbar_->itemView(SpiltHomeToolbarIdentifier::deviceTitle))
                 : nullptr;
    if (!view || !device)
        return;
    view->show(*device);
    // The title has a fixed height but no fixed width, so a new name can change the room it wants;
    // the items are reloaded after the text is set.
    toolbar_->reloadItems();
}

void SpiltHomeViewController::updateToolbarDeviceState() {
    const auto& device = SpiltHomeDeviceData::shared().currentSelectDevice();
    auto* view = toolbar_ ? dynamic_cast<SplitHomeToolbarDeviceStateView*>(
                                toolbar_->itemView(SpiltHomeToolbarIdentifier::deviceState))
                          : nullptr;
    // No reload here, unlike the title: this item keeps its fixed 80 by 20 size whatever state it
    // shows.
    if (view && device)
        view->show(*device);
}

void SpiltHomeViewController::showQuestionMenu() {
    QWidget* more = toolbar_ ? toolbar_->itemView(SpiltHomeToolbarIdentifier::more) : nullptr;
    if (!more || !more->parentWidget())
        return;
    // Made on first use as a child of the home's view and then kept. The aboutToHide connection
    // belongs in this branch: made on each opening, it would add one more call to
    // questionMenuDidClose() every time.
    if (!questionMenuView_) {
        questionMenuView_ = new SplitHomeQuestionMenu(QString(), view());
        const auto weakSelf = weakAs<SpiltHomeViewController>();
        QObject::connect(questionMenuView_, &QMenu::aboutToHide, questionMenuView_, [weakSelf] {
            if (auto self = weakSelf.lock())
                self->questionMenuDidClose();
        });
    }
    questionMenuView_->menuDelegate = weakAs<SpiltHomeToolBarMenuDelegate>();
    // helpMenuLocation works in y-up window space, like the frames it is shared with; turned round once here.
    const int height = view()->height();
    const QPoint topLeft = more->mapTo(view(), QPoint(0, 0));
    // Passes the button's bottom left corner in y-up space. In a view 700 high, a button 28 high
    // at y 10 gives 700 - 38 = 662; an answer of 656 turns back into 44, just below the button.
    const auto at =
        helpMenuLocation({double(topLeft.x()), double(height - (topLeft.y() + more->height()))}, more->width());
    // popup() returns at once, so work for after the menu closes belongs in
    // questionMenuDidClose().
    questionMenuView_->popup(view()->mapToGlobal(QPoint(int(at.x), int(height - at.y))));
}

void SpiltHomeViewController::questionMenuDidClose() {
    // The menu's tracking swallowed the button's release and exit.
    if (auto* more =
            toolbar_ ? dynamic_cast<SplitHomeToolbarNormalView*>(toolbar_->itemView(SpiltHomeToolbarIdentifier::more))
                     : nullptr)
        more->applyLook(MouseAction::exited);
}

// Created on first use and hidden, as a child of the home's view, so it has an owner while no
// popover shows it.
SplitHomeUserView& SpiltHomeViewController::userView() {
    if (!userView_) {
        userView_ = new SplitHomeUserView(view());
        userView_->hide();
    }
    return *userView_;
}

QMenu* SpiltHomeViewController::questionMenu() const {
    return questionMenuView_;
}

QWidget* SpiltHomeViewController::userPopover() const {
    return userViewPopup_ ? &userViewPopup_->popover() : nullptr;
}

bool SpiltHomeViewController::isUserPopoverShown() const {
    return userViewPopup_ && userViewPopup_->popover().isVisible();
}

void SpiltHomeViewController::toggleUserPopover() {
    // Closing goes through the popover itself, so the close handler below does the clean-up in one
    // place.
    if (isUserPopoverShown()) {
        userViewPopup_->popover().performClose();
        return;
    }
    auto& user = userView();
    user.delegate = weakAs<SpiltHomeToolBarMenuDelegate>();
    user.resetButtons();
    user.requestUserInfo();

    auto page = std::make_shared<UserPopoverPage>(&user);
    // The handle must exist before the size, name and close handler can be set, and all three are
    // in place before show().
    userViewPopup_ = std::make_unique<CommonPopoverHandle>(page);
    userViewPopup_->popover().setContentSize(QSize(SplitHomeUserView::kWidth, SplitHomeUserView::kHeight));
    // Named as the toolbar item that opens it.
    userViewPopup_->popover().setAccessibleName(QString::fromStdString(Localizable::Tooltip::Show::User::info()));
    const auto weakSelf = weakAs<SpiltHomeViewController>();
    userViewPopup_->popoverDidCloseHandle = [weakSelf](QObject*, Ruvane::Popover&) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // The user view outlives each popover: it goes back to the home until the next one.
        if (self->userView_) {
            // Moved back before the handle is disposed of, while the page that borrowed the view
            // still exists.
            self->userView_->hide();
            self->userView_->setParent(self->view());
        }
        // The member is emptied first, so userPopover() reports none from here on. The handle
        // itself is deleted later, because this callback belongs to it and is still running.
        if (auto handle = std::move(self->userViewPopup_))
            handle.release()->deleteLater();
        // The popover took the pointer: the button saw neither the release nor the exit.
        if (auto* account = self->toolbar_ ? dynamic_cast<SplitHomeToolbarNormalView*>(
                                                 self->toolbar_->itemView(SpiltHomeToolbarIdentifier::showUserInfo))
                                           : nullptr)
            account->applyLook(MouseAction::exited);
    };
    QWidget* account = toolbar_ ? toolbar_->itemView(SpiltHomeToolbarIdentifier::showUserInfo) : nullptr;
    auto* button = dynamic_cast<SplitHomeToolbarNormalView*>(account);
    // Anchored to backgroud() because the button itself is larger by its drawing overflow; an item
    // of another class serves as its own anchor.
    QWidget* anchor = button ? button->backgroud() : account;
    if (!anchor)
        return;
    userViewPopup_->show(anchor->rect(), anchor, Ruvane::PopoverEdge::below);
    // The release that follows the press goes to the popover now; the button takes its look as if it had seen it.
    if (button)
        button->applyLook(MouseAction::up);
}
