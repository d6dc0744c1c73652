#pragma once

#include "Common/UI/BaseView.h"

#include <array>
#include <functional>

class ControlTopMenuDelegate;
class QPushButton;
class ScreenSwitchView;

// The top menu bar of the top-menu variant of the control window: six item buttons, the full-screen button and
// a fold tab. It reports its items by number; the screen-switch button is prepared but not placed.
class ControlTopMenuView final : public BaseView {
public:
    static constexpr int kItems = 6;

    explicit ControlTopMenuView(QWidget* parent = nullptr);

    ControlTopMenuDelegate* delegate = nullptr;
    // The window's full-screen toggle.
    std::function<void()> toggleFullScreen;

    [[nodiscard]] QPushButton* itemButton(int index) const { return items_[size_t(index)]; }
    [[nodiscard]] QPushButton* fullScreenButton() const { return fullScreenButton_; }
    [[nodiscard]] ScreenSwitchView* switchScreen() const { return switchScreen_; }
    void clickButton(QPushButton* sender);
    void clickFullScreen();

private:
    std::array<QPushButton*, kItems> items_{};
    QPushButton* fullScreenButton_;
    QPushButton* foldButton_;
    ScreenSwitchView* switchScreen_;
};
