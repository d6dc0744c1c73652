#pragma once

#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QSize>

class DeviceGuideView;

// The add-device guide, a 640 × 440 sheet of the home window.
class DeviceGuideViewController final : public SpiltHomeBaseViewController {
public:
    static constexpr QSize kSize{640, 440};

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "newUI_mac_guide"; }
    [[nodiscard]] DeviceGuideView* deviceGuideView() const { return deviceGuideView_; }

    // Presents a new guide over the home window.
    static std::shared_ptr<DeviceGuideViewController> present(const std::shared_ptr<SpiltHomeBaseDelegate>& home);

private:
    DeviceGuideView* deviceGuideView_ = nullptr;
};
