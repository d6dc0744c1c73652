/*
 * Centres a picture, a tip and a button in one column, and passes the button's click to the
 * delegate. The children and their texts are made once in setupViews(); layoutSubviews() then
 * places them at fixed tops, except that the button's top follows the height of the tip.
 */
#include "Module/ApplicationList/View/ApplictaionSearchEmptyCell.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/ApplicationList/View/ApplicationListProtocol.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <algorithm>

using ButtonState = Ruvane::MacButtonState;

namespace {

constexpr int kIconTop = 81;
constexpr int kTextTop = 214;
constexpr int kButtonTop = 242;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 28;
constexpr int kSideMargin = 16;
constexpr int kTextGap = 8;

} // namespace

ApplictaionSearchEmptyCell::ApplictaionSearchEmptyCell(QWidget* parent) : BaseView(parent) {
    setupViews();
}

void ApplictaionSearchEmptyCell::setupViews() {
    emptyIcon_ = new Ruvane::ImageView(assetImage(QStringLiteral("application_list_search_empty_icon")), this);
    topTirpsText_ = new MyLabel(this);
    topTirpsText_->setTextFont(appFont(13, QFont::Normal));
    topTirpsText_->setTextColor(Colors::color_application_list_bottom_tirps.color());
    topTirpsText_->setAlignment(Qt::AlignHCenter);
    topTirpsText_->setStringValue(QString::fromStdString(Localizable::Application::Search::noFindGameOrApp()));

    goToDestopText_ = new Ruvane::MacButton(this);
    goToDestopText_->setAutoSetHeight(false);
    goToDestopText_->setButtonFont(appFont(14, QFont::Normal));
    goToDestopText_->setAlignment(Qt::AlignHCenter);
    goToDestopText_->setTitle(QString::fromStdString(Localizable::Application::enterRemoteDesktop()),
                              ButtonState::normal);
    goToDestopText_->setTitleColor(Colors::color_application_list_bottom_goto_destop.color(), ButtonState::normal);
    goToDestopText_->setCornerRadius(4);
    goToDestopText_->setBackgroundImage(assetImage(QStringLiteral("application_list_search_tirps_destop_normal")),
                                        ButtonState::normal, 1.0);
    goToDestopText_->setBackgroundImage(assetImage(QStringLiteral("application_list_search_tirps_destop_hover")),
                                        ButtonState::hover, 1.0);
    goToDestopText_->setBackgroundImage(assetImage(QStringLiteral("application_list_search_tirps_destop_click")),
                                        ButtonState::active, 1.0);
    goToDestopText_->addTarget(this, &ApplictaionSearchEmptyCell::goToDestop);
    resize(width(), kHeight);
}

void ApplictaionSearchEmptyCell::layoutSubviews() {
    const QSize iconSize = emptyIcon_->sizeHint();
    emptyIcon_->setGeometry((width() - iconSize.width()) / 2, kIconTop, iconSize.width(), iconSize.height());
    // The tip takes its natural width, up to the row less both margins. In a row 300 wide, a hint
    // of 200 stays 200 and starts at 50, while a hint of 400 becomes 268 and starts at 16.
    const int textWidth = std::min(topTirpsText_->sizeHint().width(), std::max(0, width() - 2 * kSideMargin));
    topTirpsText_->setGeometry((width() - textWidth) / 2, kTextTop, textWidth,
                               topTirpsText_->heightForWidth(textWidth));
    // A tip that wraps onto more lines pushes the button down rather than running under it.
    const int buttonTop = std::max(kButtonTop, topTirpsText_->geometry().bottom() + 1 + kTextGap);
    // QRect::bottom() is the last line inside the tip, hence the + 1 above. A tip 17 high gives
    // 239, so the button stays at 242; one 34 high moves it to 256. Within kHeight the whole
    // button fits as long as the tip is at most 52 high.
    goToDestopText_->setGeometry((width() - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
}

// Runs on the button's click and can also be called directly; without a delegate it does nothing.
void ApplictaionSearchEmptyCell::goToDestop() {
    if (delegate)
        delegate->goToDesktop();
}
