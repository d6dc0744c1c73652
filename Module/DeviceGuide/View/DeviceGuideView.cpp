#include "Module/DeviceGuide/View/DeviceGuideView.h"

#include "Common/Common/AppInfo.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/DeviceGuide/DeviceGuideViewModel.h"
#include "Module/DeviceGuide/View/WebsiteLink.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"

#include <QFontMetrics>

namespace {

CustomLabel* label(QWidget* parent, const QFont& font, const char* color, const std::string& text, int lines = 1) {
    auto* made = new CustomLabel(parent);
    made->setTextFont(font);
    made->setTextColor(ColorAsset::named(color).color());
    made->setMaximumNumberOfLines(lines);
    made->setStringValue(QString::fromStdString(text));
    return made;
}

} // namespace

DeviceGuideView::DeviceGuideView(QWidget* parent) : BaseView(parent) {
    lineView_ = new BaseView(this);
    lineView_->setLayerBackgroundColor(Colors::Black_6.color());
    setupViews();
    setupWebsiteLink();
    middleStepTwoPhoneText_->setStringValue(QString::fromStdString(DeviceGuideViewModel::accountText()));
}

void DeviceGuideView::setupViews() {
    setLayerBackgroundColor(Colors::B500.color());
    topTitle_ = label(this, appFont(24, QFont::Medium), "Black_90", Localizable::NoDevice::StepTwo::title());
    topTitle_->setAlignment(Qt::AlignHCenter);
    topTitle_->setGeometry(0, 65, 640, 34);
    const QPixmap stepOne = assetImage("icon_device_guide_1");
    middleStepOneImage_ = new Ruvane::ImageView(stepOne, this);
    middleStepOneImage_->setGeometry(60, 65 + 34 + 56, stepOne.width(), stepOne.height());
    websiteTitleText_ = label(middleStepOneImage_, appFont(14), "Black_90",
                              Localizable::NoDevice::StepTwo::Official::Website::title(), 2);
    websiteTitleText_->setGeometry(60, 14, std::max(0, stepOne.width() - 70), 20);
    websiteDescriptionText_ = new NSLabelClickableLinks(middleStepOneImage_);
    websiteDescriptionText_->setObjectName("guideWebsiteLink");
    websiteDescriptionText_->setTextFont(appFont(14));
    websiteDescriptionText_->setTextColor(Colors::Black_90.color());
    websiteDescriptionText_->setGeometry(60, std::max(0, stepOne.height() - 14 - 20), std::max(0, stepOne.width() - 70),
                                         20);
    const QPixmap stepTwo = assetImage("icon_device_guide_2");
    middleStepTwoImage_ = new Ruvane::ImageView(stepTwo, this);
    middleStepTwoImage_->setGeometry(60, middleStepOneImage_->geometry().bottom() + 1 + 12, stepTwo.width(),
                                     stepTwo.height());
    middleStepTwoPhoneText_ =
        label(middleStepTwoImage_, appFont(14), "Black_90", Localizable::NoDevice::StepTwo::Phone::Number::title(), 2);
    middleStepTwoPhoneText_->setGeometry(60, std::max(0, (stepTwo.height() - 20) / 2),
                                         std::max(0, stepTwo.width() - 70), 20);
    const QPixmap right = assetImage("icon_device_guide_3");
    middleRightImage_ = new Ruvane::ImageView(right, this);
    middleRightImage_->setGeometry(640 - 38 - right.width(), (440 - right.height()) / 2, right.width(), right.height());
    tips_ = label(this, appFont(12), "Black_45", Localizable::NoDevice::StepTwo::tips());
    const int tipsWidth = QFontMetrics(appFont(12)).horizontalAdvance(tips_->stringValue()) + 4;
    tips_->setGeometry(640 - 76 - tipsWidth, 286, tipsWidth, 18);
    lineView_->setGeometry(0, 440 - 58 - 1, 640, 1);
    closeButton_ =
        CommonMainButton::make(this, CommonMainButtonType::main,
                               QString::fromStdString(Localizable::Device::App::Management::Append::finish()));
    closeButton_->setObjectName("guideDone");
    closeButton_->setGeometry(640 - 16 - 72, 440 - 16 - 26, 72, 26);
    QObject::connect(closeButton_, &QPushButton::clicked, this, [this] { closeSelf(); });
}

void DeviceGuideView::setupWebsiteLink() {
    if (AppInfo::isOversea()) {
        websiteDescriptionText_->hide();
        return;
    }
    WebsiteLink::applyLooks(*websiteDescriptionText_);
    websiteDescriptionText_->setAttributedStringValue(
        WebsiteLink::describe(QString::fromStdString(Localizable::NoDevice::StepTwo::Official::Website::description()),
                              appFont(14), Colors::color_no_device_top_title.color()));
    websiteDescriptionText_->setClickableDelegate(this);
}

void DeviceGuideView::didClickLink(NSLabelClickableLinks&, const QString& name, TextRange, const std::optional<QUrl>&) {
    WebsiteLink::open(name);
}

void DeviceGuideView::closeSelf() {
    DeviceGuideViewModel::reportClose();
    if (dismiss)
        dismiss();
}
