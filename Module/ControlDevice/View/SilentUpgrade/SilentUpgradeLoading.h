#pragma once

#include "Common/Tools/SilentUpgrade.h"
#include "Common/UI/BaseView.h"

#include <optional>
#include <string>

class CustomLabel;
class RotatingImageView;

// The cover over the remote picture while the controlled side updates itself: a turning image, a status text and
// a count-down in seconds, then the result text.
class SilentUpgradeLoading final : public BaseView {
public:
    explicit SilentUpgradeLoading(QWidget* parent = nullptr);

    bool needStartLoading = false;
    SilentUpgradeFinishResult silentUpgradeResult = SilentUpgradeFinishResult::unknown;

    void startRotation();
    void stopRotation();
    // Hidden and empty for nothing; otherwise the whole seconds, never below 0, and "s".
    void updateCountDown(std::optional<int> seconds, bool hide);
    void setTipText(const std::string& text);
    // Back to the look of a new overlay.
    void reset();

    [[nodiscard]] CustomLabel* tipText() const { return tipText_; }
    [[nodiscard]] CustomLabel* countDownText() const { return countDownText_; }
    [[nodiscard]] RotatingImageView* loadingViewImage() const { return loadingViewImage_; }

    void updateLayer() override;
    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    BaseView* centerView_;
    RotatingImageView* loadingViewImage_;
    CustomLabel* tipText_;
    CustomLabel* countDownText_;
};
