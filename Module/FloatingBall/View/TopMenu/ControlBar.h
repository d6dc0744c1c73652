#pragma once

#include "Common/UI/BaseView.h"

#include <functional>
#include <optional>
#include <string>

class QLabel;

// The game-mode mouse speed bar of the top menu: a press or drag on the track shows a value, the release commits
// it and saves it for the device. The host tells it the device key; without one nothing is read or saved.
class ControlBar final : public BaseView {
public:
    ControlBar(int valueMin, int valueMax, int defaultValue, double length, QWidget* parent = nullptr);

    std::function<std::optional<std::string>()> deviceIdentify;

    void updateValue(int value);
    [[nodiscard]] int nowValue() const { return nowValue_; }
    [[nodiscard]] double fillWidth() const;
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QWidget* track() const { return barView_; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void followPointer(const QMouseEvent* event);
    void setFill(double width);

    int valueMin_;
    int valueMax_;
    int defaultValue_;
    double length_;
    int nowValue_ = 0;
    QLabel* valueLabel_;
    BaseView* barView_;
    BaseView* readyView_;
    BaseView* circleView_;
};
