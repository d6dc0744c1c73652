#pragma once

#include "Common/UI/BaseViewController.h"

// Holds the engine's render view: a black view that the window controller keeps behind everything on the page.
class RemoteFrameViewController final : public BaseViewController {
public:
    void loadView() override;
};
