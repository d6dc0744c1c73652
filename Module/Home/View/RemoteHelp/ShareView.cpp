#include "Module/Home/View/RemoteHelp/ShareView.h"

#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/RemoteHelp/HomeSharingViewController.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpDelegate.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpViewKit.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/MacNavigationController.h"

namespace {

constexpr int kLeft = 62;
constexpr int kTitleToValue = 28;
constexpr int kTitleToTitle = 120;
constexpr int kTitleToCode = 20;
constexpr int kCodeToTips = 48;
constexpr int kImageToTips = 10;
constexpr int kTipsToButton = 50;
constexpr QSize kButtonSize{184, 48};

} // namespace

using RemoteHelpViewKit::label;

ShareView::ShareView(QWidget* parent) : BaseView(parent) {
    const QFont large = appFont(24, QFont::DemiBold);
    const QColor dark = Colors::N100.color();
    shareIdTitleLabel_ = label(this, large, dark, Localizable::HomeView::RemoteHelp::localId());
    shareIdLabel_ = label(this, large, dark, QStringLiteral("111 111 111"));
    codeTitleLabel_ = label(this, large, dark, Localizable::HomeView::RemoteHelp::localPassword());
    codeLabel_ = label(this, large, dark, QStringLiteral("_ _ _ _ _ _ _ _"));
    tipsImage_ = new Ruvane::ImageView(assetImage("home_share__icon_tips"), this);
    tipsLabel_ = label(this, appFont(16), Colors::N300.color(), Localizable::HomeView::RemoteHelp::localTips());
    allowButton_ = new MainButton(this);
    allowButton_->setTitle(QString::fromStdString(Localizable::HomeView::RemoteHelp::localAllow()),
                           Ruvane::MacButton::State::normal);
    allowButton_->setFixedSize(kButtonSize);
    allowButton_->addTarget(this, &ShareView::clickAllowControlButton);
    layoutSubviews();
}

void ShareView::layoutSubviews() {
    using RemoteHelpViewKit::place;
    const auto below = [](const QWidget* view, int gap) { return view->geometry().bottom() + 1 + gap; };
    place(shareIdTitleLabel_, kLeft, 0);
    place(shareIdLabel_, kLeft, below(shareIdTitleLabel_, kTitleToValue));
    place(codeTitleLabel_, kLeft, below(shareIdTitleLabel_, kTitleToTitle));
    place(codeLabel_, kLeft, below(codeTitleLabel_, kTitleToCode));
    place(tipsImage_, kLeft, below(codeLabel_, kCodeToTips));
    place(tipsLabel_, tipsImage_->geometry().right() + 1 + kImageToTips, tipsImage_->y());
    allowButton_->move((width() - kButtonSize.width()) / 2, below(tipsLabel_, kTipsToButton));
}

void ShareView::clickAllowControlButton() {
    auto host = delegate.lock();
    auto* stack = host ? host->remoteHelpNavigationController() : nullptr;
    if (!stack)
        return;
    stack->pushViewController(std::make_shared<HomeSharingViewController>(), false);
}
