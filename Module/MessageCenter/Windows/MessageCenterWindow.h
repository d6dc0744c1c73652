#pragma once

#include "Common/UI/BaseWindow.h"

// The message centre's window: the 680-point square page under its toolbar, not resizable.
class MessageCenterWindow final : public BaseWindow {
public:
    static constexpr int kPageSize = 680;

    MessageCenterWindow();
};
