#pragma once

#include "Module/ControlDevice/View/WindowTab/WindowTabStrip.h"

#include <QWidget>

// A short fade over the end of a tab's title, in the tab's background colour for its look.
class WindowTabGradientView final : public QWidget {
public:
    explicit WindowTabGradientView(QWidget* parent = nullptr);

    [[nodiscard]] WindowTabCellState cellState() const { return cellState_; }
    void setCellState(WindowTabCellState state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowTabCellState cellState_ = WindowTabCellState::normal;
};
