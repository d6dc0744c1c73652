#pragma once

#include "Common/UI/CustomOutlineBaseCellView.h"
#include "Common/UI/NSLabelClickableLinks.h"

#include <memory>
#include <string>

class CustomLabel;
class NowDeviceCellDelegate;
namespace Ruvane {
class ImageView;
class MacButton;
class View;
} // namespace Ruvane

// The notice that a wake-up did not bring the device online: a title, a help text with links to the setup guide
// and to support, and a close button that asks the page to drop the notice.
class NowDeviceWakeOnLanFailCell final : public CustomOutlineCellView, public NSLabelClickableLinksDelegate {
public:
    static constexpr double kHeight = 102;

    explicit NowDeviceWakeOnLanFailCell(QWidget* parent = nullptr);

    std::weak_ptr<NowDeviceCellDelegate> delegate;

    // The close button's action.
    void closeSelf();
    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;

    // The addresses the two links open.
    [[nodiscard]] static std::string tutorialAddress();
    [[nodiscard]] static std::string customerServiceAddress();

    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] NSLabelClickableLinks* describeLabel() const { return describeLabel_; }
    [[nodiscard]] Ruvane::MacButton* closeButton() const { return closeButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupViews();
    void layoutContainer();

    Ruvane::View* containerView_ = nullptr;
    Ruvane::ImageView* imageView_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    NSLabelClickableLinks* describeLabel_ = nullptr;
    Ruvane::MacButton* closeButton_ = nullptr;
};
