#pragma once

#include "Common/UI/BaseViewController.h"

class DownloadMobileView;

// The mobile-download window's page. Its height is what the view's spacing needs (12 + 26 + 6 + 18 + 28 + 200 + 40).
class DownloadMobileViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 330;

    [[nodiscard]] DownloadMobileView* downloadMobileView() const { return downloadMobileView_; }
    void loadView() override;

private:
    DownloadMobileView* downloadMobileView_ = nullptr;
};
