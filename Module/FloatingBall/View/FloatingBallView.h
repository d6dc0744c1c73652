#pragma once

#include "Common/UI/BaseView.h"
#include "Module/FloatingBall/FloatingBallGeometry.h"

#include <QPointer>
#include <memory>

namespace Ruvane {
class ImageView;
}

// What the floating ball reports to the page that owns it. Points are page coordinates with the origin at the
// bottom left.
class HoverTracking;

class FloatingBallViewProtocol {
public:
    virtual ~FloatingBallViewProtocol() = default;
    virtual void floatingBallMouseEntered() = 0;
    virtual void floatingBallMouseExited() = 0;
    virtual void floatingBallMouseUpOutside() = 0;
    virtual void userMouseDownFloatingBall() = 0;
    virtual void noActionForFloatingBall() = 0;
    [[nodiscard]] virtual FloatingBallGeometry::Point floatingBallDragLimit() = 0;
    [[nodiscard]] virtual FloatingBallGeometry::Point floatingBallMaxOrigin() = 0;
    virtual void moveFloatingBall(double dx, double dy) = 0;
};

// The draggable ball over the remote picture in full screen. It only reports the pointer; the page places it,
// parks it and opens the menu.
class FloatingBallView final : public BaseView {
public:
    static constexpr int kSize = 44;

    explicit FloatingBallView(QWidget* parent = nullptr);

    std::weak_ptr<FloatingBallViewProtocol> delegate;
    FloatingBallFixDirection lastDirection = FloatingBallFixDirection::normal;
    FloatingBallFixDirection currentDirection = FloatingBallFixDirection::normal;
    bool userIsAction = false;
    bool isHasDrag = false;
    FloatingBallGeometry::Point mouseDownPoint;

    // While the page's parking animation runs, presses go to what lies beneath.
    [[nodiscard]] bool floatingBallIsInFixAnimation() const { return inFixAnimation_; }
    void setFloatingBallIsInFixAnimation(bool running);

    void updateTrackArea();
    void restoreFromEdge();
    void popOutFromEdge();
    void animateShowBall();
    void setBallImageState(int state);
    [[nodiscard]] int ballImageState() const { return imageState_; }

    // The origin in bottom-left page coordinates, and back.
    [[nodiscard]] FloatingBallGeometry::Point origin() const;
    void setOrigin(FloatingBallGeometry::Point origin);
    [[nodiscard]] FloatingBallGeometry::Rect frameRect() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // An event's position in bottom-left page coordinates.
    [[nodiscard]] FloatingBallGeometry::Point pagePoint(const QMouseEvent* event) const;
    [[nodiscard]] double pageHeight() const;
    // The origin that brings the ball fully inside from its parking edge.
    [[nodiscard]] FloatingBallGeometry::Point insideOrigin() const;
    void reportExit();

    Ruvane::ImageView* floatingBallIcon_;
    HoverTracking* hover_;
    bool inFixAnimation_ = false;
    int imageState_ = 0;
};
