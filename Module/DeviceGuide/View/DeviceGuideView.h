#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/NSLabelClickableLinks.h"

#include <QWidget>
#include <functional>

class CommonMainButton;
class CustomLabel;
namespace Ruvane {
class ImageView;
}

// The add-device guide's content: the web-site step with its link, the account step, a hint and Done.
class DeviceGuideView final : public BaseView, public NSLabelClickableLinksDelegate {
public:
    explicit DeviceGuideView(QWidget* parent = nullptr);

    std::function<void()> dismiss;
    void closeSelf();

    [[nodiscard]] NSLabelClickableLinks* websiteDescriptionText() const { return websiteDescriptionText_; }
    [[nodiscard]] CustomLabel* middleStepTwoPhoneText() const { return middleStepTwoPhoneText_; }
    [[nodiscard]] CommonMainButton* closeButton() const { return closeButton_; }

    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;

private:
    void setupViews();
    void setupWebsiteLink();

    CustomLabel* topTitle_ = nullptr;
    Ruvane::ImageView* middleStepOneImage_ = nullptr;
    CustomLabel* websiteTitleText_ = nullptr;
    NSLabelClickableLinks* websiteDescriptionText_ = nullptr;
    Ruvane::ImageView* middleStepTwoImage_ = nullptr;
    CustomLabel* middleStepTwoPhoneText_ = nullptr;
    CustomLabel* tips_ = nullptr;
    Ruvane::ImageView* middleRightImage_ = nullptr;
    BaseView* lineView_ = nullptr;
    CommonMainButton* closeButton_ = nullptr;
};
