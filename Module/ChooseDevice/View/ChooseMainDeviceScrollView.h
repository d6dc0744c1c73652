#pragma once

#include "Common/UI/BaseView.h"

#include <QPointF>
#include <functional>

class ChooseMainDeviceControlBar;

// The transparent overlay behind the chooser's strip: a drag on it scrolls the strip by the pointer's travel, and
// it holds the drag bar. Presses and moves also go to the chooser, which resolves tiles under the pointer.
class ChooseMainDeviceScrollView final : public BaseView {
public:
    explicit ChooseMainDeviceScrollView(QWidget* parent = nullptr);

    std::function<void(double distance)> scrollCallBack;
    // The chooser's own handling of a press and of the pointer's place, in global coordinates.
    std::function<void(QPointF global)> mouseDownCallBack;
    std::function<void(QPointF global)> mouseMovedCallBack;

    [[nodiscard]] ChooseMainDeviceControlBar* controlBar() const { return controlBar_; }
    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ChooseMainDeviceControlBar* controlBar_ = nullptr;
    QPointF currentPoint_;
};
