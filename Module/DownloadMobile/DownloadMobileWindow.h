#pragma once

#include "Common/UI/BaseWindow.h"

// The mobile-download window: fixed size, white, with only a close button.
class DownloadMobileWindow final : public BaseWindow {
public:
    static constexpr int kTitleBarHeight = 28;
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 358;

    DownloadMobileWindow();
};
