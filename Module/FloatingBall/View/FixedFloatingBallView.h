#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/ControlDeviceTitleBarActionType.h"

#include <functional>

class CustomLabel;
class HoverTracking;
namespace Ruvane {
class ImageView;
}

// The ball docked in the control window's title bar: a small ball and a text; a press asks the page to open the
// menu under it. Its look: 0 idle, 1 hover, 2 pressed, 3 released; the press colour stays while its menu is open.
class FixedFloatingBallView final : public BaseView {
public:
    explicit FixedFloatingBallView(QWidget* parent = nullptr);

    bool showMenu = false;
    ControlDeviceTitleBarActionType action = ControlDeviceTitleBarActionType::canCallSelfAll;
    // The page's userClickFixFloatingBall.
    std::function<void()> clickAction;

    void updateState(int state);
    // The title bar's width for the ball, or more when its title needs it: the label keeps 8 points inside the
    // right edge and shows the whole title.
    [[nodiscard]] int fittingWidth(int titleBarWidth) const;
    [[nodiscard]] std::optional<QColor> backgroundColor() const { return background_; }
    [[nodiscard]] static QColor hoverColor();
    [[nodiscard]] static QColor pressColor();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Ruvane::ImageView* floatingBallIcon_;
    CustomLabel* titleLabel_;
    std::optional<QColor> background_;
    HoverTracking* hover_;
};
