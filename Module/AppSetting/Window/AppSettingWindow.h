#pragma once

#include "Common/UI/BaseWindow.h"

// The Settings window: fixed to its page's size, titled "Settings".
class AppSettingWindow final : public BaseWindow {
public:
    AppSettingWindow();
};
