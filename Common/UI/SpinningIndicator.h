#pragma once

#include "Common/UI/BaseView.h"

#include <memory>

namespace Ruvane {
class Animation;
}

// A small spinning indicator drawn in light strokes, for a dark or coloured face. It turns while it is running;
// stopped, it draws nothing.
class SpinningIndicator final : public BaseView {
public:
    static constexpr int kSide = 14;

    explicit SpinningIndicator(QWidget* parent = nullptr);
    ~SpinningIndicator() override;

    void startAnimation();
    void stopAnimation();
    [[nodiscard]] bool isAnimating() const { return turn_ != nullptr; }

protected:
    void draw(QPainter& painter) override;

private:
    std::shared_ptr<Ruvane::Animation> turn_;
    double phase_ = 0;
};
