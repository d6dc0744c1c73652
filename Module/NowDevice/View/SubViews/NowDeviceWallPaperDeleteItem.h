#pragma once

#include "Common/UI/BaseView.h"
#include "Module/NowDevice/ViewModel/CustomViewState.h"

#include <functional>
#include <optional>
#include <string>

class CustomLabel;
class HoverTracking;
namespace Ruvane {
class ImageView;
}

// A remove-device item: icon and title on a rounded background that turns blue under the pointer. A release on it
// flashes the rest look and runs the action 0.15 s later.
class NowDeviceWallPaperDeleteItem final : public BaseView {
public:
    static constexpr double kFlashDelay = 0.1;
    static constexpr double kActionDelay = 0.05;

    explicit NowDeviceWallPaperDeleteItem(QWidget* parent = nullptr);

    std::function<void()> action;
    bool isEnabled = true;

    [[nodiscard]] CustomViewState shownState() const { return shownState_; }
    [[nodiscard]] const std::string& iconName() const { return iconName_; }
    [[nodiscard]] BaseView* backgroud() const { return backgroud_; }

    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupViews();
    void applyLook(CustomViewState state);
    // The pointer is tracked over the background, not the item's 5 pt margins.
    void pointerAt(std::optional<QPoint> point);

    HoverTracking* hover_ = nullptr;
    bool overBackground_ = false;
    BaseView* backgroud_ = nullptr;
    Ruvane::ImageView* icon_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    CustomViewState shownState_ = CustomViewState::normal;
    std::string iconName_;
};
