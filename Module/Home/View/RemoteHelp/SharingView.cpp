#include "Module/Home/View/RemoteHelp/SharingView.h"

#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpViewKit.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/View.h"

namespace {

constexpr int kContentTop = 68;
constexpr int kImageLeft = 98;
constexpr int kImageToState = 32;
constexpr int kLineToText = 98;
constexpr int kTitleToValue = 8;
constexpr int kValueToTitle = 24;
constexpr int kCodeToButtons = 12;
constexpr int kCodeToCopy = 48;
constexpr int kLineToCopy = 105;
constexpr QSize kLineSize{1, 320};
constexpr QSize kButtonSize{184, 48};

struct Images {
    const char* normal;
    const char* hover;
    const char* active;
};

Ruvane::MacButton* imageButton(QWidget* parent, Images plain, const Images* selected) {
    auto* button = new Ruvane::MacButton(parent);
    using State = Ruvane::MacButton::State;
    const auto set = [button](const char* name, State state) {
        button->setImage(assetImage(QString::fromLatin1(name)), state, Ruvane::ImagePosition::imageOnly);
    };
    set(plain.normal, State::normal);
    set(plain.hover, State::hover);
    set(plain.active, State::active);
    if (selected) {
        set(selected->normal, State::selected);
        set(selected->hover, State::selected | State::hover);
        set(selected->active, State::selected | State::active);
    }
    button->setFixedSize(assetImage(QString::fromLatin1(plain.normal)).deviceIndependentSize().toSize());
    return button;
}

} // namespace

using RemoteHelpViewKit::label;

SharingView::SharingView(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    setLayerBackgroundColor(Colors::N600.color());
    setCornerRadius(16);
    auto* line = new Ruvane::View(this);
    line->setLayerBackgroundColor(Colors::N500.color());
    lineView_ = line;
    connectImage_ = new Ruvane::ImageView(assetImage("home_sharing_icon"), this);
    stateLabel_ = label(this, appFont(16, QFont::Medium), Colors::N100.color(),
                        Localizable::HomeView::RemoteHelp::Sharing::waitConnecting());
    const QFont title = appFont(16, QFont::DemiBold);
    const QFont value = appFont(28, QFont::DemiBold);
    shareIdTitleLabel_ = label(this, title, Colors::N300.color(), Localizable::HomeView::RemoteHelp::localId());
    shareIdLabel_ = label(this, value, Colors::N100.color(), QStringLiteral("111 111 111"));
    codeTitleLabel_ = label(this, title, Colors::N300.color(), Localizable::HomeView::RemoteHelp::localPassword());
    codeLabel_ = label(this, value, Colors::N100.color(), hideCode);
    const Images hidePassword{"home_sharing_icon_hidepwd_normal", "home_sharing_icon_hidepwd_hover",
                              "home_sharing_icon_hidepwd_press"};
    showCodeButton_ = imageButton(
        this,
        {"home_sharing_icon_showpwd_normal", "home_sharing_icon_showpwd_hover", "home_sharing_icon_showpwd_active"},
        &hidePassword);
    showCodeButton_->addTarget(this, &SharingView::clickShowCodeButton);
    refreshButton_ = imageButton(
        this,
        {"home_sharing_icon_refrash_normal", "home_sharing_icon_refrash_hover", "home_sharing_icon_refrash_active"},
        nullptr);
    copyButton_ = new MainButton(this);
    copyButton_->setTitle(QString::fromStdString(Localizable::HomeView::RemoteHelp::Sharing::copy()),
                          Ruvane::MacButton::State::normal);
    copyButton_->setFixedSize(kButtonSize);
    copyButton_->addTarget(this, &SharingView::clickCopyButton);
    layoutSubviews();
}

void SharingView::clickShowCodeButton() {
    codeLabel_->setStringValue(showCodeButton_->isSelected() ? hideCode : trueCode);
    showCodeButton_->setSelected(!showCodeButton_->isSelected());
    layoutSubviews();
}

void SharingView::layoutSubviews() {
    using RemoteHelpViewKit::place;
    const auto below = [](const QWidget* view, int gap) { return view->geometry().bottom() + 1 + gap; };
    lineView_->setGeometry((width() - kLineSize.width()) / 2, (height() - kLineSize.height()) / 2, kLineSize.width(),
                           kLineSize.height());
    place(connectImage_, kImageLeft, kContentTop);
    const int stateWidth = stateLabel_->sizeHint().width();
    place(stateLabel_, connectImage_->geometry().center().x() - stateWidth / 2, below(connectImage_, kImageToState));
    const int textLeft = lineView_->geometry().right() + 1 + kLineToText;
    place(shareIdTitleLabel_, textLeft, kContentTop);
    place(shareIdLabel_, textLeft, below(shareIdTitleLabel_, kTitleToValue));
    place(codeTitleLabel_, textLeft, below(shareIdLabel_, kValueToTitle));
    place(codeLabel_, textLeft, below(codeTitleLabel_, kTitleToValue));
    const int centre = codeLabel_->geometry().center().y();
    showCodeButton_->move(codeLabel_->geometry().right() + 1 + kCodeToButtons, centre - showCodeButton_->height() / 2);
    refreshButton_->move(showCodeButton_->geometry().right() + 1, centre - refreshButton_->height() / 2);
    copyButton_->move(lineView_->geometry().right() + 1 + kLineToCopy, below(codeLabel_, kCodeToCopy));
}
