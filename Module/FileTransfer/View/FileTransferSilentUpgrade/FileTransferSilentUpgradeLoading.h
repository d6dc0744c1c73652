#pragma once

#include "Common/Tools/SilentUpgrade.h"
#include "Common/UI/BaseView.h"

#include <QRect>
#include <optional>

class CustomLabel;
namespace Ruvane {
class ImageView;
}

// The overlay shown while the device's side upgrades itself: a turning image, a tip and a count-down. It starts
// turning at its first paint after needStartLoading is set, and not again while the image stays where it was.
class FileTransferSilentUpgradeLoading : public BaseView {
public:
    static constexpr double kImageSide = 52;
    static constexpr double kCenterHeight = 110;

    explicit FileTransferSilentUpgradeLoading(QWidget* parent = nullptr);

    // The tip for a finished upgrade.
    [[nodiscard]] static QString resultText(SilentUpgradeFinishResult result);

    bool needStartLoading = false;
    // Kept for the owner, which derives its texts from it.
    SilentUpgradeFinishResult silentUpgradeResult = SilentUpgradeFinishResult::unknown;
    [[nodiscard]] QRect lastFrame() const { return lastFrame_; }

    [[nodiscard]] BaseView* centerView();
    [[nodiscard]] Ruvane::ImageView* loadingViewImage();
    [[nodiscard]] CustomLabel* tipText();
    [[nodiscard]] CustomLabel* countDownText();

    void startLoading();
    void stopLoading();
    // Sets needStartLoading and asks for a paint.
    void restartLoading();
    // "0s" for a negative number; nothing empties and hides the count-down.
    void updateCountDown(std::optional<int> seconds);
    void updateCountDown(int seconds, bool hidden);

    void updateLayer() override;
    void layoutSubviews() override;

private:
    BaseView* centerView_ = nullptr;
    Ruvane::ImageView* loadingViewImage_ = nullptr;
    CustomLabel* tipText_ = nullptr;
    CustomLabel* countDownText_ = nullptr;
    QRect lastFrame_;
};
