#pragma once

#include "Common/UI/NormalActionView.h"

#include <QWidget>
#include <functional>

class CustomLabel;

// The tip's acknowledge button. A press flashes pressed, normal at 0.2 s and hover at 0.22 s, and acknowledges at
// 0.3 s whether or not the button is released or left meanwhile.
class RecordTipViewCloseButton final : public QWidget {
public:
    static constexpr double kNormalAfter = 0.2;
    static constexpr double kHoverAfter = 0.22;
    static constexpr double kActionAfter = 0.3;

    explicit RecordTipViewCloseButton(QWidget* parent = nullptr);

    std::function<void(MouseAction)> mouseCallBack;

    void updateBackgroundColor(MouseAction action);
    void updateBorderColor(MouseAction action);
    [[nodiscard]] MouseAction look() const { return look_; }
    [[nodiscard]] CustomLabel* text() const { return text_; }
    [[nodiscard]] QSize sizeHint() const override { return {60, 22}; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(MouseAction action);

    CustomLabel* text_;
    MouseAction look_ = MouseAction::exited;
};
