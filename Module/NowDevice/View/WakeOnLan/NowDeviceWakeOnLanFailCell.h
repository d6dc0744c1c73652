#pragma once

#include "Common/UI/NSLabelClickableLinks.h"
#include "Module/NowDevice/View/NowDeviceTableCell.h"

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
// and to support, and a close button that asks the page to drop the notice. Made through NowDeviceTableCell::make.
class NowDeviceWakeOnLanFailCell final : public NowDeviceTableCell, public NSLabelClickableLinksDelegate {
public:
    static constexpr double kHeight = 102;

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
    void setupViews() override;

private:
    friend class NowDeviceTableCell;
    explicit NowDeviceWakeOnLanFailCell(QWidget* parent = nullptr);
    void layoutContainer();

    Ruvane::View* containerView_ = nullptr;
    Ruvane::ImageView* imageView_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    NSLabelClickableLinks* describeLabel_ = nullptr;
    Ruvane::MacButton* closeButton_ = nullptr;
};
