/*
 * Shows the sharing panel with an exit button and a row of tips below it, stacked from the top and
 * centred across the page. loadView makes the root and ties its layout callback to layout;
 * viewDidLoad then creates the children and places them for the first time. Leaving the page goes
 * through the navigation controller that holds it.
 */
#include "Module/Home/View/RemoteHelp/HomeSharingViewController.h"

#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpBackgroundView.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpViewKit.h"
#include "Module/Home/View/RemoteHelp/SharingView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/MacNavigationController.h"

#include <QPointer>

namespace {

constexpr int kPanelTop = 128;
constexpr QSize kPanelSize{788, 388};
constexpr int kPanelToExit = 34;
constexpr QSize kExitSize{152, 48};
constexpr int kExitToTips = 20;
constexpr int kImageToLabel = 10;

} // namespace

void HomeSharingViewController::loadView() {
    auto* root = new RemoteHelpBackgroundView();
    root->setGeometry(0, 0, kWidth, kHeight);
    // The callback belongs to the root view, so it checks that the controller still exists before
    // using it.
    QPointer<HomeSharingViewController> weak = this;
    root->onLayout = [weak] {
        if (weak)
            weak->layout();
    };
    setView(root);
}

void HomeSharingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupViews();
}

void HomeSharingViewController::setupViews() {
    QWidget* root = view();
    sharingView_ = new SharingView(root);
    exitButton_ = new SecondaryButton(root);
    using State = Ruvane::MacButton::State;
    exitButton_->setTitle(QString::fromStdString(Localizable::exit()), State::normal);
    exitButton_->setImage(assetImage("home_sharing_icon_exit_normal"), State::normal, Ruvane::ImagePosition::imageLeft);
    exitButton_->setImage(assetImage("home_sharing_icon_exit_hover"), State::hover, Ruvane::ImagePosition::imageLeft);
    exitButton_->setImage(assetImage("home_sharing_icon_exit_active"), State::active, Ruvane::ImagePosition::imageLeft);
    // Fixed here, so layout only has to move the button.
    exitButton_->setFixedSize(kExitSize);
    exitButton_->addTarget(this, &HomeSharingViewController::clickExitButton);
    // Picture and text share a parent of their own, which lets layout centre them as one piece.
    tipsRow_ = new QWidget(root);
    tipsImage_ = new Ruvane::ImageView(assetImage("home_share__icon_tips"), tipsRow_);
    tipsLabel_ = RemoteHelpViewKit::label(tipsRow_, appFont(16), Colors::N300.color(),
                                          Localizable::HomeView::RemoteHelp::Sharing::exitTips());
    // Layouts asked for before this point returned early, so the first placing is done here.
    layout();
}

void HomeSharingViewController::layout() {
    // The root's callback is in place before setupViews has created the children; sharingView_ is
    // the first of them and serves as the sign that they exist.
    if (!sharingView_)
        return;
    const int width = view()->width();
    sharingView_->setGeometry((width - kPanelSize.width()) / 2, kPanelTop, kPanelSize.width(), kPanelSize.height());
    // The panel covers 128 to 516, so the button starts at 550 and ends at 598, and the tip row
    // starts at 618.
    exitButton_->move((width - kExitSize.width()) / 2, sharingView_->geometry().bottom() + 1 + kPanelToExit);
    // The tip row is as wide as its picture and text, centred under the exit button.
    const QSize image = tipsImage_->sizeHint();
    const QSize text = RemoteHelpViewKit::size(tipsLabel_);
    // The taller of the two sets the row height and the other is centred in it: a 16 by 16 picture
    // beside a 200 by 20 text gives a row of 226 by 20, with the picture 2 down and the text at x
    // 26.
    const int rowHeight = std::max(image.height(), text.height());
    const int rowWidth = image.width() + kImageToLabel + text.width();
    tipsRow_->setGeometry((width - rowWidth) / 2, exitButton_->geometry().bottom() + 1 + kExitToTips, rowWidth,
                          rowHeight);
    tipsImage_->setGeometry(0, (rowHeight - image.height()) / 2, image.width(), image.height());
    tipsLabel_->setGeometry(image.width() + kImageToLabel, (rowHeight - text.height()) / 2, text.width(),
                            text.height());
}

// Outside a navigation controller there is nothing to go back to, and the click is ignored.
void HomeSharingViewController::clickExitButton() {
    if (auto* stack = macNavigationController())
        stack->popViewController(false);
}
