#pragma once

#include "Common/UI/BaseWindow.h"

#include <QPoint>
#include <QSize>

// The window of one control session: frameless, since the page draws its own 40-point strip with the window's
// buttons; 1500 × 800 until it is placed and never smaller than 698 × 476. Created in code only.
// Having no frame of the manager's, it takes presses on its outer few pixels itself and hands them to the window
// system as a resize, as a framed window's border would.
class ControlDeviceWindow final : public BaseWindow {
public:
    ControlDeviceWindow();

    // The edges a press at `at` (window coordinates) resizes: a thin band along each edge, with longer bands
    // at the corners so a corner is easy to hit. No edges away from the border.
    [[nodiscard]] static Qt::Edges resizeEdgesAt(QPoint at, QSize size);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool resizesFromEdges() const;
    void showResizeCursor(Qt::Edges edges, QPoint at);

    bool watchingHandle_ = false;
    bool pressOnBorder_ = false;
    Qt::Edges hoveredEdges_;
};
