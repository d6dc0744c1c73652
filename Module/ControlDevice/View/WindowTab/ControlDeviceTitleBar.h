#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/ControlDeviceTitleBarActionType.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabView.h"

#include <QPointer>
#include <functional>
#include <memory>

class ConnectStateView;
class ControlDeviceViewController;
class ControlDeviceWindow;
class ControlDeviceWindowController;
class ControlStateInfoModel;
class CustomLabel;
class NormalActionView;
class RotatingImageView;
class Timer;

// The bar across the top of a control window, right of the window buttons: the screen tabs, the add-tab button,
// the signal icon, the session clock and the docked ball's place. It turns screen lists into tabs, sizes the strip
// to the room left, and turns the strip's choices into session calls. A press on its background drags the window.
class FixedFloatingBallView;
class ControlDeviceTitleBar final : public BaseView, public WindowTabDelegate {
public:
    // The bar is placed this far left of where its items start, so the first tab's left foot is drawn whole over
    // the gap before it.
    static constexpr int kTabOverhang = WindowTabView::kOverhang;
    explicit ControlDeviceTitleBar(QWidget* parent = nullptr);
    ~ControlDeviceTitleBar() override;

    QPointer<ControlDeviceWindow> controlDeviceWindow;
    std::function<void()> onTabConfigurationChanged;
    // Where presses on the bar's own background go, so they drag the window.
    QPointer<QWidget> moveableView;
    // The statistics the clock and the icon read; the clock's text is written back.
    std::weak_ptr<ControlStateInfoModel> model;

    double connectTimeWidth;
    bool isHandlerCreateVirtualScreen = false;

    void configViewModel(std::int32_t screenID, const WindowTabStrip::Screens& models);
    void calWindowTabViewSize();
    void removeScreenTab(std::optional<std::int32_t> screenId);
    void removeMockScreenTab();
    // The add-tab button's container without room, as every tab configuration leaves it.
    void collapsePlusButtonContainer();
    void updateActionTypes(bool isEnabled, bool isStateDetailShown);
    void addVirtualScreenClicked();
    void updateConnectTime();

    // ---- WindowTabDelegate ---------------------------------------------------------------------------------------
    void switchScreen(std::int32_t screenId) override;
    void showScreenMenu(QMouseEvent* event, std::int32_t screenId) override;
    void updateScreenOrder(const std::vector<std::int32_t>& newOrder) override;
    void createNewWindow() override;
    void closeScreen(const std::shared_ptr<WindowTabCellModel>& model) override;

    [[nodiscard]] WindowTabView* windowTabView() const { return windowTabView_; }
    [[nodiscard]] ConnectStateView* connectStateView() const { return connectStateView_; }
    [[nodiscard]] QWidget* connectStateBgView() const { return connectStateBgView_; }
    [[nodiscard]] CustomLabel* connectTime() const { return connectTime_; }
    [[nodiscard]] NormalActionView* windowTabsPlusButton() const { return windowTabsPlusButton_; }
    [[nodiscard]] RotatingImageView* loadingImageView() const { return loadingImageView_; }
    [[nodiscard]] FixedFloatingBallView* fixedFloatingBall() const { return fixedFloatingBall_; }
    [[nodiscard]] double stripWidth() const { return stripWidth_; }

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restorePlusButton();
    void forwardToMoveable(QMouseEvent* event);
    [[nodiscard]] ControlDeviceWindowController* windowController() const;
    [[nodiscard]] std::shared_ptr<ControlDeviceViewController> controlPage() const;

    WindowTabView* windowTabView_;
    BaseView* plusButtonContainerView_;
    NormalActionView* windowTabsPlusButton_;
    RotatingImageView* loadingImageView_;
    BaseView* connectStateBgView_;
    ConnectStateView* connectStateView_;
    CustomLabel* connectTime_;
    FixedFloatingBallView* fixedFloatingBall_;
    std::unique_ptr<Timer> timer_;
    double stripWidth_ = 0;
    double stripMinimum_ = 0;
    bool plusButtonCollapsed_ = false;
    bool forwarding_ = false;
};
