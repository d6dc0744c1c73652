/*
 * Builds the title strip, places its controls and turns clicks and hovers into delegate calls. The
 * delegate is locked afresh for each event, so it can be set after construction and may go away at
 * any time. Connection state comes in through bindConnection(), which shows or hides the
 * connection button and has it follow the state. Layout runs from the constructor and on each
 * resize, and the unread badge is placed again whenever its number changes.
 */
#include "Module/Home/View/TitleMenuView/TitleBarView.h"

#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverViewButton.h"
#include "Module/Home/ViewController/NavigationTitleBarDelegate.h"
#include "Module/MessageCenter/View/RedDotView.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QPointer>

namespace {

using State = Ruvane::MacButton::State;

Ruvane::MacButton* iconButton(QWidget* parent, const QString& stem) {
    auto* button = new Ruvane::MacButton(parent);
    const auto image = [&](const char* suffix) { return assetImage(stem + suffix); };
    button->setImage(image("_normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    button->setImage(image("_hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    // States combine as flags, so the mixed ones get an image of their own: a selected button
    // keeps its active look while the pointer is over it or presses it.
    for (const State state :
         {State::active, State::selected, State::hover | State::selected, State::active | State::selected})
        button->setImage(image("_active"), state, Ruvane::ImagePosition::imageOnly);
    return button;
}

CustomLabel* titleLabel(QWidget* parent, const QString& text, const QColor& color) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(appFont(13, QFont::Medium));
    label->setTextColor(color);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMaximumNumberOfLines(1);
    label->setStringValue(text);
    return label;
}

} // namespace

TitleBarView::TitleBarView(QWidget* parent) : BaseView(parent), contentView_(new BaseView(this)) {
    setupViews();
}

void TitleBarView::setupViews() {
    contentView_->setLayerBackgroundColor(Colors::B500.color());
    contentView_->setCanMoveWindow(true);
    logoTitle_ = titleLabel(contentView_, QString::fromStdString(Localizable::dorvaneName()),
                            Colors::color_region_select_search_nomal_text.color());
    betaTitle_ = titleLabel(contentView_, "Beta", hexColor(u"#606266"));
    setButton_ = iconButton(contentView_, "nav_icon_set");
    userButton_ = iconButton(contentView_, "nav_icon_user");
    messagerCenterButton_ = iconButton(contentView_, "nav_icon_message");
    redDotView_ = new RedDotView(contentView_);
    connectState_ = new TitleBarPopoverViewButton(contentView_);
    bottomLine_ = new BaseView(this);
    // The alpha comes to 38 of 255, since 0.15 * 255 = 38.25 is cut to a whole number.
    bottomLine_->setLayerBackgroundColor(QColor(0, 0, 0, int(0.15 * 255)));

    for (auto* button : {setButton_, userButton_, messagerCenterButton_})
        button->addTarget(this, [this](Ruvane::MacButton& sender) { clickButton(&sender); });

    // The callbacks live in the child button, so they hold the title bar through a QPointer and do
    // nothing once it is gone.
    QPointer<TitleBarView> weak = this;
    connectState_->isInView = [weak](bool inside) {
        if (!weak)
            return;
        if (auto target = weak->delegate.lock())
            target->connectStatusHover(inside);
    };
    connectState_->didTouch = [weak] {
        if (!weak)
            return;
        if (auto target = weak->delegate.lock())
            target->connectStatusClicked();
    };
    layoutViews();
}

void TitleBarView::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    layoutViews();
}

void TitleBarView::layoutViews() {
    const int w = width();
    const int h = height();
    // The last row of the strip belongs to the bottom line, so the content is one point lower than
    // the view, and never negative before the view has a height.
    contentView_->setGeometry(0, 0, w, std::max(0, h - 1));
    bottomLine_->setGeometry(0, h - 1, w, 1);
    const int ch = contentView_->height();

    const QSize logo = logoTitle_->sizeHint();
    logoTitle_->setGeometry((w - logo.width()) / 2, (ch - logo.height()) / 2, logo.width(), logo.height());
    const QSize beta = betaTitle_->sizeHint();
    // Only the product name is centred; the tag hangs 4 points off its right edge. The + 1 is
    // there because QRect::right() is the last column inside.
    betaTitle_->setGeometry(logoTitle_->geometry().right() + 1 + 4, (ch - beta.height()) / 2, beta.width(),
                            beta.height());

    const int centreY = ch / 2;
    const auto place = [centreY](QWidget* view, int right, int width, int height) {
        view->setGeometry(right - width, centreY - height / 2, width, height);
    };
    // Placed from right to left, each button measured from the left edge of the one before, so the
    // order of these calls matters. For a width of 1000 the x positions are 951, 910, 869 and 828.
    // A hidden connection button leaves no gap, as it is the leftmost.
    place(setButton_, w - 20, 29, 22);
    place(userButton_, setButton_->x() - 12, 29, 22);
    place(messagerCenterButton_, userButton_->x() - 12, 29, 24);
    place(connectState_, messagerCenterButton_->x() - 12, 29, 24);
    layoutRedDot();
}

void TitleBarView::layoutRedDot() {
    // 3 points above the message button and 7 right of its centre, whatever the badge's width.
    const QSize size = redDotView_->fitSize();
    const QRect message = messagerCenterButton_->geometry();
    const int centreX = message.x() + message.width() / 2 + 7;
    // With the message button at x 869 and 29 wide, centreX is 869 + 14 + 7 = 890, and a badge 16
    // wide starts at 882.
    redDotView_->setGeometry(centreX - size.width() / 2, message.y() - 3, size.width(), size.height());
    redDotView_->raise();
}

void TitleBarView::clickButton(Ruvane::MacButton* sender) {
    const auto target = delegate.lock();
    // Checked before any reporting, so a click with no delegate is neither counted nor acted on.
    if (!target || !sender)
        return;
    if (sender == setButton_) {
        DataEvent("show_menu");
        target->showFunctionMenu(*this, *sender);
    } else if (sender == userButton_) {
        StatisticsEvent::report("click_mine_account");
        target->showUserMenu(*sender);
    } else if (sender == messagerCenterButton_) {
        target->showMessageCenter();
    }
}

void TitleBarView::bindConnection(const std::shared_ptr<HomeConnectionViewModel>& model) {
    if (!model)
        return;
    // This drops other views' observers of the state too, so whatever else follows the same model
    // must be bound after this call.
    model->connectionState.removeAllObservers();
    // Clears what a former model left behind: a button still spinning for the old connection would
    // otherwise go on until the new model reports.
    connectState_->stopRotation();
    connectState_->setImageName("nav_icon_connect_normal");
    QPointer<TitleBarView> weak = this;
    model->connectionState.addObserver([weak](const HomeConnectionState& state) {
        if (!weak)
            return;
        if (state != HomeConnectionState::normal) {
            weak->connectState_->show();
        } else {
            weak->connectState_->hide();
            // The delegate's leaving hover clears the card's flag and takes the status panel away.
            if (auto target = weak->delegate.lock())
                target->connectStatusHover(false);
        }
        // Runs for the normal state too, although the button is hidden by then, so the spin does
        // not go on out of sight and the icon is right when it shows again.
        weak->connectState_->update(state);
        weak->connectState_->updateGeometry();
    });
}

// Takes back the looks that outlast a click: the selected state of the two menu buttons and the
// connection button's pressed background, which has no release handling of its own.
void TitleBarView::resetSelection() {
    setButton_->setSelected(false);
    userButton_->setSelected(false);
    connectState_->background()->setLayerBackgroundColor(Colors::color_titleBar_connect_status_bg_normal.color());
}

void TitleBarView::updateUnreadCount(int count) {
    redDotView_->setNumber(count);
    // The badge's width follows its number, so it has to be centred again.
    layoutRedDot();
}
