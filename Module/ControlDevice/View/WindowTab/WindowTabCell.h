#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/ControlDeviceTitleBarActionType.h"
#include "Common/UI/KitAccessibility.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabHoverView.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabStrip.h"

#include <QPointer>
#include <functional>

class CustomLabel;
class HoverTracking;
class QMouseEvent;
class WindowTabGradientView;
namespace Ruvane {
class ImageView;
}

// One screen tab: an icon for the kind of screen, its name, a divider at its right edge and the decorations of its
// look. Its white shape flares past its sides, so the shape is a sibling of the cell, kept under it.
class WindowTabCell final : public BaseView, public AccessibleTab {
public:
    WindowTabCell(std::shared_ptr<WindowTabCellModel> cellModel, QWidget* parent);
    ~WindowTabCell() override;

    // Divider, look, title and icon for the strip's current and hovered tab.
    void update(const WindowTabCellModel& current, std::optional<int> hoverID);
    void setCellModel(std::shared_ptr<WindowTabCellModel> model) { cellModel_ = std::move(model); }
    [[nodiscard]] const std::shared_ptr<WindowTabCellModel>& cellModel() const { return cellModel_; }
    [[nodiscard]] WindowTabCellState cellState() const { return cellState_; }
    [[nodiscard]] bool dividerShown() const;
    [[nodiscard]] QString title() const;
    // The tab of the screen the window shows now.
    [[nodiscard]] bool isShownTab() const override { return isShown_; }
    [[nodiscard]] WindowTabHoverView* cornerView() const { return cornerView_; }
    // Puts the shape under this cell and this cell over everything else in the strip.
    void raiseAboveNeighbours();
    void layoutSubviews() override;

    ControlDeviceTitleBarActionType action = ControlDeviceTitleBarActionType::canCallSelfAll;
    std::function<void()> mouseExitBlock;
    std::function<void(int)> mouseEnterBlock;
    std::function<void(const std::shared_ptr<WindowTabCellModel>&)> closeScreen;
    std::function<void(QMouseEvent*, std::int32_t)> showScreenMenu;
    std::function<void(const std::shared_ptr<WindowTabCellModel>&)> switchScreen;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void placeCornerView();
    [[nodiscard]] bool reportsHover() const;

    std::shared_ptr<WindowTabCellModel> cellModel_;
    WindowTabCellState cellState_ = WindowTabCellState::normal;
    bool isShown_ = false;
    QPointer<WindowTabHoverView> cornerView_;
    Ruvane::ImageView* computeImage_;
    CustomLabel* titleLabel_;
    WindowTabGradientView* gradientView_;
    BaseView* dividerLine_;
    HoverTracking* hover_;
};
