#pragma once

#include "Common/UI/BaseWindow.h"

// The home window: 921 by 680, not resizable, titled with its title hidden and its content under the title area,
// moved by its background.
class SpiltHomeWindow final : public BaseWindow {
public:
    static constexpr int kWidth = 921;
    static constexpr int kHeight = 680;

    SpiltHomeWindow();
};
