#pragma once

#include "Common/UI/BaseView.h"

#include <memory>

class CustomLabel;
namespace Ruvane {
class Animation;
class ImageView;
class MacButton;
} // namespace Ruvane

// The one-time card announcing file transfer, with a button that dismisses it.
class FileTransferGuideView : public BaseView {
public:
    static constexpr double kFadeDuration = 0.3;

    explicit FileTransferGuideView(QWidget* parent = nullptr);

    [[nodiscard]] Ruvane::ImageView* backgroundImage() const { return backgroundImage_; }
    [[nodiscard]] CustomLabel* title() const { return title_; }
    [[nodiscard]] Ruvane::MacButton* dismissButton();

    // Fades out, then leaves its superview at full opacity.
    void tapDismissButton();

    void layoutSubviews() override;

private:
    Ruvane::ImageView* backgroundImage_;
    CustomLabel* title_;
    Ruvane::MacButton* dismissButton_ = nullptr;
    std::shared_ptr<Ruvane::Animation> fade_;
};
