#pragma once

#include "Common/UI/BaseView.h"

#include <functional>
#include <string>

class CustomLabel;
class HoverTracking;
class RotatingImageView;
namespace Ruvane {
class ImageView;
}

// The wake button of the desktop card: a board with the restart symbol that grows under the pointer; once clicked,
// or while a count-down text is set, a spinning ring with the time left, deaf to the pointer.
class NowDeviceWakeOnLanButton final : public BaseView {
public:
    static constexpr double kHoverScale = 1.08;
    static constexpr double kHoverDuration = 0.3;
    static constexpr double kRingTurn = 0.8;

    explicit NowDeviceWakeOnLanButton(QWidget* parent = nullptr);

    // Run by a click that starts loading.
    std::function<void()> mouseDown;

    [[nodiscard]] const std::string& countdownText() const { return countdownText_; }
    // An empty text ends loading; any other shows it over the ring.
    void setCountdownText(const std::string& text);
    [[nodiscard]] bool isLoading() const { return isLoading_; }

    // What the button shows, for the card and tests.
    [[nodiscard]] bool iconShown() const;
    [[nodiscard]] bool ringShown() const;
    [[nodiscard]] bool ringSpinning() const;
    [[nodiscard]] bool timeShown() const;
    [[nodiscard]] QString timeText() const;
    // The board's scale as it stands (the model value, not the one being animated).
    [[nodiscard]] double boardScale() const;
    [[nodiscard]] RotatingImageView* loadingImage() const { return loadingImage_; }

    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyLoadingState();
    void animateBoard(double scale);

    HoverTracking* hover_ = nullptr;
    std::string countdownText_;
    bool isLoading_ = false;
    Ruvane::ImageView* image_ = nullptr;
    Ruvane::ImageView* iconImage_ = nullptr;
    RotatingImageView* loadingImage_ = nullptr;
    CustomLabel* timeLabel_ = nullptr;
};
