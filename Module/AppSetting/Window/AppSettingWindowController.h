#pragma once

#include "Common/UI/AutoManagedWindowController.h"

#include <memory>

class AppSettingViewController;

// Owns the Settings window; one at a time, found again by its class name.
class AppSettingWindowController final : public AutoManagedWindowController {
public:
    AppSettingWindowController();
    ~AppSettingWindowController() override;

    [[nodiscard]] AppSettingViewController& contentVC() const { return *contentVC_; }

private:
    std::shared_ptr<AppSettingViewController> contentVC_;
};
