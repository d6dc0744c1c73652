#pragma once

#include "Common/UI/BaseWindow.h"

// The feedback window: fixed to the portal page's size.
class FeedbackWindow final : public BaseWindow {
public:
    FeedbackWindow();
};
