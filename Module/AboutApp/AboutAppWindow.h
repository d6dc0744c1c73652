#pragma once

#include "Common/UI/BaseWindow.h"

// The about window: fixed size, white, with only a close button.
class AboutAppWindow final : public BaseWindow {
public:
    // The title strip above the page.
    static constexpr int kTitleBarHeight = 28;

    AboutAppWindow();
};
