#pragma once

#include "Common/UI/BaseView.h"

#include <functional>
#include <string>

class CustomLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// What the right-hand side shows when no device is selected: a title, the trouble line with its help button and a
// picture.
class DeviceManageIntroduceView final : public BaseView {
public:
    explicit DeviceManageIntroduceView(QWidget* parent = nullptr);

    // The help page's address: the web site setting plus the questions path; none when it is not an https address.
    [[nodiscard]] static std::optional<std::string> faqURL();
    // Opens the help page with the default browser.
    void clickProblem();
    std::function<void(const std::string&)> openURL;

    [[nodiscard]] Ruvane::MacButton* problemIcon() const { return problemIcon_; }
    void layoutSubviews() override;

private:
    CustomLabel* topTitle_ = nullptr;
    CustomLabel* problemTitle_ = nullptr;
    Ruvane::MacButton* problemIcon_ = nullptr;
    Ruvane::ImageView* introduceIcon_ = nullptr;
};
