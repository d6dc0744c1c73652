/*
 * Puts the connect panel and a notice on a background view and keeps both centred. Panel and
 * notice are created on first use by their getters, and viewDidLoad then places them under the
 * root made by loadView. Each layout of the root calls layout again, and each appearance of the
 * page refreshes the history of codes.
 */
#include "Module/Home/View/RemoteHelp/HomeRemoteViewController.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/RemoteHelp/ConnectOtherView.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistory.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistoryView.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpBackgroundView.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpInputTextField.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpViewKit.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QPointer>

HomeRemoteViewController::HomeRemoteViewController(std::shared_ptr<ConnectOtherViewModel> model)
    : model_(std::move(model)) {}

HomeRemoteViewController::~HomeRemoteViewController() = default;

ConnectOtherView& HomeRemoteViewController::connectOtherView() {
    // model_ may be empty here; the panel then makes its own.
    if (!connectOtherView_)
        connectOtherView_ = new ConnectOtherView(nullptr, model_);
    return *connectOtherView_;
}

MyLabel& HomeRemoteViewController::macInfoLabel() {
    if (!macInfoLabel_) {
        macInfoLabel_ = new MyLabel();
        macInfoLabel_->setTextFont(appFont(16));
        macInfoLabel_->setTextColor(Colors::N300.color());
        macInfoLabel_->setStringValue(
            QString::fromStdString(Localizable::HomeView::RemoteHelp::macNoSupportAssistance()));
    }
    return *macInfoLabel_;
}

void HomeRemoteViewController::loadView() {
    auto* root = new RemoteHelpBackgroundView();
    root->setGeometry(0, 0, kWidth, kHeight);
    QPointer<HomeRemoteViewController> weak = this;
    root->onLayout = [weak] {
        if (weak)
            weak->layout();
    };
    setView(root);
}

void HomeRemoteViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    connectOtherView().setParent(view());
    macInfoLabel().setParent(view());
    // setParent hides a widget in Qt, so both have to be shown again.
    connectOtherView_->show();
    macInfoLabel_->show();
    layout();
}

void HomeRemoteViewController::layout() {
    // The root can ask for a layout before viewDidLoad has run. Testing the members instead of
    // calling the getters keeps this from creating the widgets.
    if (!connectOtherView_ || !macInfoLabel_)
        return;
    const QWidget* root = view();
    // At the full 1100 by 704 the panel starts at 147 and ends at 557, which puts the notice at
    // 587.
    connectOtherView_->setGeometry(0, (root->height() - kPanelHeight) / 2, root->width(), kPanelHeight);
    const QSize notice = RemoteHelpViewKit::size(macInfoLabel_);
    macInfoLabel_->setGeometry((root->width() - notice.width()) / 2,
                               connectOtherView_->geometry().bottom() + 1 + kNoticeGap, notice.width(),
                               notice.height());
}

void HomeRemoteViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    // Codes may have been stored since the page was last seen, so the list and the history button
    // are both updated on each appearance.
    connectOtherView().historyView()->reload();
    connectOtherView_->remoteIdInput()->setHistoryButton(RemoteCodeHistory::stored().empty());
}

Ruvane::MacNavigationController* HomeRemoteViewController::remoteHelpNavigationController() const {
    return macNavigationController();
}

std::shared_ptr<Ruvane::ViewController> makeRemoteHelpPage() {
    return std::make_shared<HomeRemoteViewController>();
}
