#pragma once

#include "Common/UI/CustomOutlineBaseCellView.h"
#include "Common/UI/NSLabelClickableLinks.h"

#include <QWidget>
#include <functional>

class BaseView;
class CustomLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The banner above the all-devices list inviting the user to add a device, with a link to the web site.
class DeviceListGuideView final : public CustomOutlineCellView, public NSLabelClickableLinksDelegate {
public:
    static constexpr int kHeight = 108;

    explicit DeviceListGuideView(QWidget* parent = nullptr);

    std::function<void()> closeAction;
    std::function<void()> showGuideVC;
    void closeSelf();

    [[nodiscard]] NSLabelClickableLinks* descLabel() const { return descLabel_; }
    [[nodiscard]] Ruvane::MacButton* closeButton() const { return closeButton_; }

    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BaseView* contentV_ = nullptr;
    Ruvane::ImageView* tipImageView_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    NSLabelClickableLinks* descLabel_ = nullptr;
    Ruvane::MacButton* closeButton_ = nullptr;
};
