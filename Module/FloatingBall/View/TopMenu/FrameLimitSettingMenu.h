#pragma once

#include "Module/FloatingBall/View/TopMenu/SecondaryMenuBaseView.h"

#include <array>
#include <cstdint>

class QLabel;

// The top menu's frame limits: 30, 60, 165 and no limit, with a badge on the recommended one. The floating-ball
// menu's 90 and 144 select none of them.
class FrameLimitSettingMenu final : public SecondaryMenuBaseView {
public:
    static constexpr std::array<std::int32_t, 4> kFps = {30, 60, 165, 2147483647};

    FrameLimitSettingMenu(QStringList titles, bool canScroll, double buttonWidth, QWidget* parent = nullptr);

    int recommendSelect = 0;
    void updateDeviceIdentify() override;
    [[nodiscard]] QLabel* recommendLabel() const { return recommendLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* recommendLabel_;
};
