#pragma once

#include "Common/UI/BaseView.h"

#include <QColor>
#include <QFont>
#include <functional>
#include <optional>
#include <string>

class QLabel;

// The game-mode mouse speed bar of the top menu: a press or drag on the track shows a value, the release commits
// it and saves it for the device. The host tells it the device key; without one nothing is read or saved.
class ControlBar : public BaseView {
public:
    // What tells the bars apart: the value's font and colour, and the track's, fill's and knob's colours and corners.
    struct Look {
        QFont valueFont;
        QColor valueColor;
        QColor track;
        double trackRadius = 3;
        QColor fill;
        double fillRadius = 3;
        QColor knob;
        double knobRadius = 5;
    };
    [[nodiscard]] static Look topMenuLook();

    ControlBar(int valueMin, int valueMax, int defaultValue, double length, QWidget* parent = nullptr);

    std::function<std::optional<std::string>()> deviceIdentify;

    void updateValue(int value);
    [[nodiscard]] int nowValue() const { return nowValue_; }
    [[nodiscard]] double fillWidth() const;
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QWidget* track() const { return barView_; }
    [[nodiscard]] QWidget* fill() const { return readyView_; }
    [[nodiscard]] QWidget* knob() const { return circleView_; }
    [[nodiscard]] QLabel* valueLabel() const { return valueLabel_; }

protected:
    ControlBar(int valueMin, int valueMax, int defaultValue, double length, const Look& look, QWidget* parent);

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
