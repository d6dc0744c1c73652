#pragma once

#include "Common/UI/BaseViewController.h"

class AboutAppView;

// The about window's page.
class AboutAppViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 272;

    AboutAppViewController() = default;

    [[nodiscard]] AboutAppView* aboutAppView() const { return aboutAppView_; }
    void loadView() override;

private:
    AboutAppView* aboutAppView_ = nullptr;
};
