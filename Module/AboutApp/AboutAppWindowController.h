#pragma once

#include "Common/UI/AutoManagedWindowController.h"

#include <memory>

class AboutAppViewController;

// Owns the about window; one at a time, found again by its class name.
class AboutAppWindowController final : public AutoManagedWindowController {
public:
    AboutAppWindowController();

    [[nodiscard]] AboutAppViewController& contentVC() const { return *contentVC_; }

private:
    std::shared_ptr<AboutAppViewController> contentVC_;
};
