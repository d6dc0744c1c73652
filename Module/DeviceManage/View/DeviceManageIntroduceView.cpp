#include "Module/DeviceManage/View/DeviceManageIntroduceView.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Platform/Workspace.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>
#include <QUrl>

namespace {

CustomLabel* line(QWidget* parent, const QFont& font, const char* colour, const std::string& text) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(font);
    label->setTextColor(ColorAsset::named(colour).color());
    label->setMaximumNumberOfLines(1);
    label->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    label->setStringValue(QString::fromStdString(text));
    return label;
}

} // namespace

DeviceManageIntroduceView::DeviceManageIntroduceView(QWidget* parent) : BaseView(parent) {
    setObjectName("deviceManageIntroduce");
    topTitle_ = line(this, appFont(20, QFont::Medium), "color-device-manage-title",
                     Localizable::DeviceManage::Tips::remoteControl());
    problemTitle_ = line(this, appFont(12), "color-device-manage-problem", Localizable::Error::encounterProblems());
    using State = Ruvane::MacButton::State;
    problemIcon_ = new Ruvane::MacButton(this);
    problemIcon_->setObjectName("deviceManageFaq");
    problemIcon_->setImage(assetImage("device_manage_faq_normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    problemIcon_->setImage(assetImage("device_manage_faq_hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    problemIcon_->setImage(assetImage("device_manage_faq_click"), State::active, Ruvane::ImagePosition::imageOnly);
    problemIcon_->addTarget(this, [this](Ruvane::MacButton&) { clickProblem(); });
    introduceIcon_ = new Ruvane::ImageView(assetImage("device_manage_problem_bg"), this);
    openURL = [](const std::string& url) {
        auto program = ProgramContext::current();
        if (auto workspace = program ? program->workspace() : nullptr)
            workspace->openURL(url);
    };
}

std::optional<std::string> DeviceManageIntroduceView::faqURL() {
    const std::string address = Environment::webSiteURL() + "/help/questions/";
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != "https" || url.host().isEmpty())
        return std::nullopt;
    return address;
}

void DeviceManageIntroduceView::clickProblem() {
    if (auto url = faqURL(); url && openURL)
        openURL(*url);
}

void DeviceManageIntroduceView::layoutSubviews() {
    topTitle_->setGeometry(0, 30, width(), 28);
    const int problemWidth = QFontMetrics(appFont(12)).horizontalAdvance(problemTitle_->stringValue()) + 4;
    problemTitle_->setGeometry(0, 78, problemWidth, 17);
    const QSize faq = assetImage("device_manage_faq_normal").deviceIndependentSize().toSize();
    problemIcon_->setGeometry(problemWidth + 4, 78 + 8 - faq.height() / 2, faq.width(), faq.height());
    const QSize picture = assetImage("device_manage_problem_bg").deviceIndependentSize().toSize();
    introduceIcon_->setGeometry((width() - picture.width()) / 2, height() - picture.height(), picture.width(),
                                picture.height());
}
