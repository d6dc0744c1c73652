#pragma once

#include "Common/UI/BaseView.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceControlBarState.h"

#include <functional>

// The chooser's drag bar: a track and a knob `length` wide. Dragging the knob reports its place as a fraction of
// its travel; the strip places it when it scrolls by other means.
class ChooseMainDeviceControlBar final : public BaseView {
public:
    explicit ChooseMainDeviceControlBar(double length, QWidget* parent = nullptr);

    std::function<void(double fraction)> scrollCallBack;

    [[nodiscard]] BaseView* barView() const { return barView_; }
    [[nodiscard]] BaseView* circleView() const { return circleView_; }
    [[nodiscard]] bool isInDragg() const { return state_.isInDragg(); }
    [[nodiscard]] const ChooseMainDeviceControlBarState& state() const { return state_; }
    bool moveCircle(double x);
    void place(double offset);

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setKnobOpaque(bool opaque);

    ChooseMainDeviceControlBarState state_;
    BaseView* barView_ = nullptr;
    BaseView* circleView_ = nullptr;
};
