#pragma once

#include "Common/Tools/SilentUpgrade.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferRotatingView.h"

#include <QRect>
#include <optional>

class CustomLabel;
namespace Ruvane {
class ImageView;
}

// The overlay shown while the device's side upgrades itself: a turning image, a tip and a count-down. It starts
// turning at its first paint after needStartLoading is set, and not again while the image stays where it was.
class FileTransferSilentUpgradeLoading : public FileTransferRotatingView {
public:
    static constexpr double kImageSide = 52;
    static constexpr double kCenterHeight = 110;

    explicit FileTransferSilentUpgradeLoading(QWidget* parent = nullptr);

    // The tip for a finished upgrade.
    [[nodiscard]] static QString resultText(SilentUpgradeFinishResult result);

    // Kept for the owner, which derives its texts from it.
    SilentUpgradeFinishResult silentUpgradeResult = SilentUpgradeFinishResult::unknown;
    [[nodiscard]] QRect lastFrame() const { return lastFrame_; }

    [[nodiscard]] BaseView* centerView();
    [[nodiscard]] Ruvane::ImageView* loadingViewImage();
    [[nodiscard]] CustomLabel* tipText();
    [[nodiscard]] CustomLabel* countDownText();

    // Only when the image moved since the rotation last started, so a repeated start keeps one smooth turn.
    void startLoading() override;
    // "0s" for a negative number; nothing empties and hides the count-down.
    void updateCountDown(std::optional<int> seconds);
    void updateCountDown(int seconds, bool hidden);

    void layoutSubviews() override;

protected:
    [[nodiscard]] Ruvane::ImageView* rotatingImage() const override { return loadingViewImage_; }

private:
    BaseView* centerView_ = nullptr;
    Ruvane::ImageView* loadingViewImage_ = nullptr;
    CustomLabel* tipText_ = nullptr;
    CustomLabel* countDownText_ = nullptr;
    QRect lastFrame_;
};
