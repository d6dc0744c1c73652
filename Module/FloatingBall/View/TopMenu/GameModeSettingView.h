#pragma once

#include "Common/UI/BaseView.h"

class ControlBar;
class ControlTopMenuDelegate;
class QLabel;
class QPushButton;

// The top menu's game-mode panel: the game-mouse switch, a line of advice and the mouse speed bar. The switch is
// only reported; the bar saves the speed itself.
class GameModeSettingView final : public BaseView {
public:
    explicit GameModeSettingView(QWidget* parent = nullptr);

    ControlTopMenuDelegate* delegate = nullptr;
    [[nodiscard]] QPushButton* gameModeControlButton() const { return gameModeControlButton_; }
    [[nodiscard]] ControlBar* controlBarView() const { return controlBarView_; }
    void clickButton();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void layoutSubviews() override;

private:
    QLabel* titleLabel_;
    QLabel* tipsLabel_;
    QLabel* speedLabel_;
    QPushButton* gameModeControlButton_;
    ControlBar* controlBarView_;
};
