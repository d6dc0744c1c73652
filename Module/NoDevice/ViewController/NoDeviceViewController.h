#pragma once

#include "Common/UI/BaseViewController.h"

class NoDeviceView;

// The no-device page the tabbed home window switches to when it has no device to show.
class NoDeviceViewController final : public BaseViewController {
public:
    void loadView() override;
    void viewWillLayout() override;
    [[nodiscard]] NoDeviceView* noDeviceView() const { return noDeviceView_; }

private:
    NoDeviceView* noDeviceView_ = nullptr;
};
