#pragma once

#include "Common/UI/BaseView.h"

#include <memory>

namespace Ruvane {
class Animation;
}

// A small spinning indicator drawn in light strokes, for a dark or coloured face. It turns while it is running and
// on the screen (a hidden one costs no frames); stopped, it draws nothing.
class SpinningIndicator final : public BaseView {
public:
    // A button's own loading ring is 14 points; the platform's small spinner, where no size is given, is 16.
    static constexpr int kSide = 14;
    static constexpr int kSmallSide = 16;

    explicit SpinningIndicator(QWidget* parent = nullptr, int side = kSide);
    ~SpinningIndicator() override;

    void startAnimation();
    void stopAnimation();
    [[nodiscard]] bool isAnimating() const { return running_; }

protected:
    void draw(QPainter& painter) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTurning();

    bool running_ = false;
    std::shared_ptr<Ruvane::Animation> turn_;
    double phase_ = 0;
};
