#pragma once

#include "Common/UI/BaseView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceInfoViewModel.h"

#include <memory>
#include <string>

class HomeDeviceApplicationView;
class HomeDeviceBackGroundView;
class HomeDeviceInfoView;
class HomeDeviceWallpaperView;

// The device page's panel, back to front: the background, the information panel, the card and the shortcut grid.
class HomeDeviceView final : public BaseView {
public:
    static constexpr int kMargin = 40;
    static constexpr int kBottom = 60;

    explicit HomeDeviceView(QWidget* parent = nullptr);

    // Shows the device: every part reads the model again, the background's wallpaper is loaded anew.
    void update(const std::shared_ptr<HomeDeviceInfoViewModel>& viewModel);

    [[nodiscard]] HomeDeviceBackGroundView* backGround() const { return backGround_; }
    [[nodiscard]] HomeDeviceInfoView* deviceInfo() const { return deviceInfo_; }
    [[nodiscard]] HomeDeviceWallpaperView* wallpaper() const { return wallpaper_; }
    [[nodiscard]] HomeDeviceApplicationView* application() const { return application_; }

    void layoutSubviews() override;

private:
    HomeDeviceBackGroundView* backGround_ = nullptr;
    HomeDeviceInfoView* deviceInfo_ = nullptr;
    HomeDeviceWallpaperView* wallpaper_ = nullptr;
    HomeDeviceApplicationView* application_ = nullptr;
    // The wallpaper the background waits for; a picture of another arrives late and is dropped.
    std::string backgroundRequest_;
};
