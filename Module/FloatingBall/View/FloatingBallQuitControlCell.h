#pragma once

#include "Common/UI/BaseView.h"
#include "Module/FloatingBall/FloatingBallMenuItemData.h"

#include <functional>

class CustomLabel;
namespace Ruvane {
class ImageView;
}

// The red row that ends the session. No list builds its style today; the menu still draws it when one does.
class FloatingBallQuitControlCell final : public BaseView {
public:
    static constexpr int kHeight = 22;

    explicit FloatingBallQuitControlCell(QWidget* parent = nullptr);

    std::function<void(FloatingBallMenuItem)> quitControlAction;
    void setLookState(int state);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BaseView* backgroud_;
    Ruvane::ImageView* quitIcon_;
    CustomLabel* titleLabel_;
};
