#pragma once

#include "Common/UI/BaseView.h"
#include "Module/NowDevice/ViewModel/CustomViewState.h"

#include <functional>
#include <memory>

class CustomLabel;
namespace Ruvane {
class Animation;
class ImageView;
} // namespace Ruvane

// The dashed box shown in place of the grid when the device has no pinned application; a click inside its plus
// opens the add flow. Offline, it is dimmed and ignores the mouse.
class NowDeviceAppListEmptyView final : public BaseView {
public:
    explicit NowDeviceAppListEmptyView(QWidget* parent = nullptr);

    bool isOffline = false;
    std::function<void()> clickAddCallBack;

    // Applies `isOffline` to the icon and the label.
    void refresh();

    [[nodiscard]] CustomViewState currentState() const { return currentState_; }
    [[nodiscard]] BaseView* containerView() const { return containerView_; }
    [[nodiscard]] Ruvane::ImageView* addIconView() const { return addIconView_; }
    [[nodiscard]] CustomLabel* addLabel() const { return addLabel_; }

    void layoutSubviews() override;

protected:
    void draw(QPainter& painter) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setState(CustomViewState state);
    void applyState();
    [[nodiscard]] bool inContainer(QPointF point) const;

    BaseView* containerView_ = nullptr;
    Ruvane::ImageView* addIconView_ = nullptr;
    CustomLabel* addLabel_ = nullptr;
    CustomViewState currentState_ = CustomViewState::normal;
    std::shared_ptr<Ruvane::Animation> animation_;
};
