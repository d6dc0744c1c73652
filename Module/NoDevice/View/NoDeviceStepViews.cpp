/*
 * Builds and lays out two guide pages: a title, a picture and a next button on the first; numbered
 * instructions, a waiting line and a back button on the second. Children are created once in the
 * constructors and placed by fixed coordinates in layoutSubviews(), so a picture or font picked in
 * one has to be picked the same way in the other. The buttons do no more than run the owner's
 * nextStep and previousStep callbacks. Setting needStartLoading makes the next paint start the
 * turning image of the waiting line.
 */
#include "Module/NoDevice/View/NoDeviceStepViews.h"

#include "Common/Common/AppInfo.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/DeviceGuide/View/WebsiteLink.h"
#include "Module/NoDevice/ViewModel/NoDeviceGuideModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>
#include <numbers>

namespace {

using State = Ruvane::MacButton::State;

// A single line is cut with an ellipsis when too long, more lines wrap. The colour is the name of
// an asset, and the parent owns the label.
CustomLabel* text(QWidget* parent, const QFont& font, const char* colour, const std::string& value, int lines = 1) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(font);
    label->setTextColor(ColorAsset::named(colour).color());
    label->setMaximumNumberOfLines(lines);
    label->setLineBreakMode(lines == 1 ? Ruvane::LineBreakMode::truncatingTail : Ruvane::LineBreakMode::wordWrapping);
    label->setStringValue(QString::fromStdString(value));
    return label;
}

// The kind picks a colour set by name: "main" leads to "color-main-button-bg-normal" and its hover
// and click variants, so a new kind needs assets for all of them. The title and its colour are set
// for the normal state only.
Ruvane::MacButton* stepButton(QWidget* parent, const char* kind, const std::string& title, const char* objectName) {
    auto* button = new Ruvane::MacButton(parent);
    button->setObjectName(objectName);
    const std::string base = std::string("color-") + kind + "-button-";
    button->setBackgroundColor(ColorAsset::named((base + "bg-normal").c_str()).color(), State::normal);
    button->setBackgroundColor(ColorAsset::named((base + "bg-hover").c_str()).color(), State::hover);
    button->setBackgroundColor(ColorAsset::named((base + "bg-click").c_str()).color(), State::active);
    button->setTitleColor(ColorAsset::named((base + "title-normal").c_str()).color(), State::normal);
    button->setTitle(QString::fromStdString(title), State::normal);
    button->setButtonFont(appFont(16));
    button->setCornerRadius(4);
    return button;
}

QSize sizeOf(const char* image) {
    // The size in layout units, not pixels: a picture 104 pixels wide with a device pixel ratio of
    // 2 counts as 52.
    return assetImage(image).deviceIndependentSize().toSize();
}

// The numbered markers sit beside their lines of text, whatever size the drawing comes in.
QSize markerSize(const char* image) {
    // The drawing is fitted into a 52 by 52 box without distortion: 104 by 78 becomes 52 by 39,
    // and a smaller one is enlarged.
    return sizeOf(image).scaled(52, 52, Qt::KeepAspectRatio);
}

// The font has to be the one the label was made with, as the label is not asked for it. The 4 is
// slack beyond the measured text.
int textWidth(const CustomLabel* label, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(label->stringValue()) + 4;
}

} // namespace

NoDeviceStepOneView::NoDeviceStepOneView(QWidget* parent) : BaseView(parent) {
    setObjectName("noDeviceStepOne");
    topTitle_ =
        text(this, appFont(32, QFont::Medium), "color-no-device-top-title", Localizable::NoDevice::StepOne::title());
    topDescription_ =
        text(this, appFont(18), "color-no-device-top-description", Localizable::NoDevice::StepOne::description());
    middleImage_ =
        new Ruvane::ImageView(assetImage(AppInfo::isOversea() ? "icon_step_one_bg_oversea" : "icon_step_one_bg"), this);
    nextStepButton_ = stepButton(this, "main", Localizable::NoDevice::StepOne::Next::step(), "noDeviceNext");
    nextStepButton_->addTarget(this, [this](Ruvane::MacButton&) { clickNextStep(); });
}

// A click does nothing until the owner has set nextStep.
void NoDeviceStepOneView::clickNextStep() {
    if (nextStep)
        nextStep();
}

void NoDeviceStepOneView::layoutSubviews() {
    // Centres across the width only; the top is taken as given. In a view 1000 wide, a width of
    // 200 starts at 400.
    const auto centred = [this](QWidget* w, int top, int width, int height) {
        w->setGeometry((this->width() - width) / 2, top, width, height);
    };
    centred(topTitle_, 120, textWidth(topTitle_, appFont(32, QFont::Medium)), 44);
    centred(topDescription_, 176, textWidth(topDescription_, appFont(18)), 26);
    const QSize picture = sizeOf(AppInfo::isOversea() ? "icon_step_one_bg_oversea" : "icon_step_one_bg");
    centred(middleImage_, 230, picture.width(), picture.height());
    // Tied to the bottom edge, with 99 left free below the button's 40: in a view 700 high it
    // starts at 561.
    centred(nextStepButton_, height() - 99 - 40, 200, 40);
}

NoDeviceStepTwoView::NoDeviceStepTwoView(QWidget* parent) : BaseView(parent) {
    setObjectName("noDeviceStepTwo");
    const bool oversea = AppInfo::isOversea();
    topTitle_ =
        text(this, appFont(32, QFont::Medium), "color-no-device-top-title", Localizable::NoDevice::StepTwo::title());
    middleStepOneImage_ = new Ruvane::ImageView(assetImage("icon_step_two_bg1"), this);
    websiteTitleText_ = text(this, appFont(16), "color-no-device-top-title",
                             Localizable::NoDevice::StepTwo::Official::Website::title(), 2);
    websiteDescriptionText_ = text(this, appFont(16), "color-no-device-top-title",
                                   Localizable::NoDevice::StepTwo::Official::Website::description());
    middleStepTwoImage_ = new Ruvane::ImageView(assetImage("icon_step_two_bg2"), this);
    const auto& user = UserManager::shared();
    // The overseas line shows the e-mail address, the other the phone number; a user without one
    // gives an empty account text.
    const std::string account = (oversea ? user.email.get() : user.phoneNumber.get()).value_or("");
    middleStepTwoPhoneText_ =
        text(this, appFont(16), "color-no-device-top-title",
             NoDeviceGuideModel::accountLine(Localizable::NoDevice::StepTwo::Phone::Number::title(), account), 2);
    tips_ = text(this, appFont(14), "color-no-device-top-description", Localizable::NoDevice::StepTwo::tips());
    middleRightImage_ =
        new Ruvane::ImageView(assetImage(oversea ? "icon_stop_two_bg3_oversea" : "icon_step_two_bg3"), this);
    // Image and text are children of this row, so they move with it and their coordinates count
    // from its corner.
    loadingView_ = new BaseView(this);
    loadingViewImage_ = new Ruvane::ImageView(assetImage("icon_step_two_loading"), loadingView_);
    loadingViewConnectText_ =
        text(loadingView_, appFont(16), "color-no-device-top-description", Localizable::NoDevice::StepTwo::connect());
    previousStepButton_ =
        stepButton(this, "minor", Localizable::NoDevice::StepTwo::Previous::step(), "noDevicePrevious");
    previousStepButton_->addTarget(this, [this](Ruvane::MacButton&) { clickPreviousStep(); });
    // The web site line: hidden in the overseas line, else with the site's name in its own colour.
    if (oversea) {
        websiteDescriptionText_->hide();
    } else {
        // Reads back the plain text set above and replaces it with a styled one, so the label has
        // to be filled first.
        websiteDescriptionText_->setAttributedStringValue(WebsiteLink::describe(
            websiteDescriptionText_->stringValue(), appFont(16), Colors::color_no_device_top_title.color()));
    }
}

void NoDeviceStepTwoView::clickPreviousStep() {
    if (previousStep)
        previousStep();
}

// The animation stored under this key is the only record of the state, so starting and stopping
// must use the same key.
bool NoDeviceStepTwoView::isLoading() const {
    return loadingViewImage_->animationForKey("rotationAnimation") != nullptr;
}

void NoDeviceStepTwoView::startLoadingAnimation() {
    if (isLoading())
        return;
    // A guarded pointer, which turns null when the image is destroyed, so a late frame does
    // nothing.
    QPointer<Ruvane::ImageView> image(loadingViewImage_);
    // As t goes from 0 to 1 the angle goes from 0 to one full negative turn, -π/2 at t = 0.25.
    // Both ends look alike, so the repeat shows no jump, and linear timing keeps the speed even.
    auto turn = Ruvane::Animation::repeating(1.0, Ruvane::Timing::linear, {[image](double t) {
                                                 if (image)
                                                     image->setRotation(-2 * std::numbers::pi * t);
                                             }});
    // No frames while the waiting line cannot be seen.
    turn->drawsIn(loadingViewImage_);
    // The animation is given away here, so everything on it has to be set before this line.
    loadingViewImage_->addAnimation("rotationAnimation", std::move(turn));
}

void NoDeviceStepTwoView::stopLoadingAnimation() {
    if (isLoading())
        loadingViewImage_->removeAnimation("rotationAnimation");
}

void NoDeviceStepTwoView::paintEvent(QPaintEvent* event) {
    BaseView::paintEvent(event);
    // Starts at the first paint after it was asked for.
    if (needStartLoading) {
        // Cleared so that one request gives one start and later paints pass by.
        needStartLoading = false;
        startLoadingAnimation();
    }
}

void NoDeviceStepTwoView::layoutSubviews() {
    topTitle_->setGeometry((width() - textWidth(topTitle_, appFont(32, QFont::Medium))) / 2, 120,
                           textWidth(topTitle_, appFont(32, QFont::Medium)), 44);
    const QSize one = markerSize("icon_step_two_bg1");
    middleStepOneImage_->setGeometry(200, 260, one.width(), one.height());
    // The overseas title has no description below it, so its two-line box of 44 is centred on the
    // marker: with a marker 52 high, 260 + 26 - 22 = 264. Otherwise a box of 22 at 274 ends at
    // 296, just above the description at 300.
    if (AppInfo::isOversea())
        websiteTitleText_->setGeometry(267, 260 + one.height() / 2 - 22, 350, 44);
    else
        websiteTitleText_->setGeometry(267, 274, 350, 22);
    websiteDescriptionText_->setGeometry(267, 300, 350, 22);
    const QSize two = markerSize("icon_step_two_bg2");
    middleStepTwoImage_->setGeometry(200, 350, two.width(), two.height());
    middleStepTwoPhoneText_->setGeometry(267, 350 + two.height() / 2 - 22, 350, 44);
    const QSize right = sizeOf(AppInfo::isOversea() ? "icon_stop_two_bg3_oversea" : "icon_step_two_bg3");
    // Set from the right edge with 180 left free: in a view 1200 wide, a picture of 300 starts at
    // 720.
    middleRightImage_->setGeometry(width() - 180 - right.width(), 198, right.width(), right.height());
    tips_->setGeometry(200, 441, textWidth(tips_, appFont(14)), 20);
    const int connectWidth = textWidth(loadingViewConnectText_, appFont(16));
    // Image (16), gap (4) and text are centred as one block: with a text of 100 the row is 120
    // wide and starts at 440 in a view 1000 wide.
    loadingView_->setGeometry((width() - (16 + 4 + connectWidth)) / 2, 511, 16 + 4 + connectWidth, 40);
    // Image and text share the middle of the row's 40: 12 + 8 and 9 + 11 both give 20.
    loadingViewImage_->setGeometry(0, 12, 16, 16);
    loadingViewConnectText_->setGeometry(20, 9, connectWidth, 22);
    previousStepButton_->setGeometry((width() - 200) / 2, height() - 99 - 40, 200, 40);
}
