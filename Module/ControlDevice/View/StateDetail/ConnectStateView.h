#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/ControlDeviceTitleBarActionType.h"
#include "Module/ControlDevice/View/StateDetail/ConnectStateLevel.h"
#include "Platform/NotificationToken.h"

#include <QColor>
#include <array>
#include <functional>
#include <vector>

class HoverTracking;

// The signal icon: three bars of rising height lit by the quality level, over a background that follows the
// pointer. In the title bar it opens the state panel; at the panel's head it is inert.
class ConnectStateView final : public BaseView {
public:
    enum class ViewScene { topMenu, stateDetail };

    ConnectStateView(ControlDeviceTitleBarActionType action, std::function<void()> cllickAction, ViewScene viewScene);

    void setLevel(ConnectStateLevel level);
    [[nodiscard]] ConnectStateLevel level() const { return level_; }
    // The colour each bar shows, left to right.
    [[nodiscard]] std::array<QColor, 3> barColors() const;
    [[nodiscard]] bool isNeedKeep() const { return isNeedKeep_; }

    ControlDeviceTitleBarActionType action;

protected:
    void draw(QPainter& painter) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintBackground(const QColor& color);

    std::function<void()> cllickAction_;
    ViewScene viewScene_;
    ConnectStateLevel level_ = ConnectStateLevel::mid;
    bool isNeedKeep_ = false;
    bool isEnter_ = false;
    // As the tab cells: the hover shows only in the key window.
    HoverTracking* hover_;
    std::vector<NotificationToken> observerNotifications_;
};
