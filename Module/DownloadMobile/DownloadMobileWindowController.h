#pragma once

#include "Common/UI/AutoManagedWindowController.h"

#include <memory>

class DownloadMobileViewController;

// Owns the mobile-download window; one at a time, found again by its class name.
class DownloadMobileWindowController final : public AutoManagedWindowController {
public:
    DownloadMobileWindowController();

    [[nodiscard]] DownloadMobileViewController& contentVC() const { return *contentVC_; }

private:
    std::shared_ptr<DownloadMobileViewController> contentVC_;
};
