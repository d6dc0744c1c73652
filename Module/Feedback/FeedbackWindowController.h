#pragma once

#include "Common/UI/AutoManagedWindowController.h"

#include <memory>

class FeedbackViewController;

// Owns the feedback window; one at a time, found again by its class name.
class FeedbackWindowController final : public AutoManagedWindowController {
public:
    FeedbackWindowController();

    [[nodiscard]] FeedbackViewController& contentVC() const { return *contentVC_; }

private:
    std::shared_ptr<FeedbackViewController> contentVC_;
};
