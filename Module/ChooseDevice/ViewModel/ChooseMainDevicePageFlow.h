#pragma once

#include "Module/ChooseDevice/Model/ChooseDeviceDelegate.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceViewModel.h"

#include <memory>

class ChooseMainDevicePresenter;

// The chooser page's behaviour behind its views: loading, reloading with its indicator, the back button and a
// choice, which is reported, reloads, goes to the delegate and closes the page a moment later.
class ChooseMainDevicePageFlow final : public std::enable_shared_from_this<ChooseMainDevicePageFlow> {
public:
    static constexpr double kHideLoadingDelay = 0.5;
    static constexpr double kPopDelay = 0.3;

    ChooseMainDevicePageFlow(ChooseMainDevicePresenter& presenter, std::shared_ptr<ChooseMainDeviceViewModel> model);

    std::shared_ptr<DeviceModel> currentDeviceInfo;
    std::weak_ptr<ChooseDeviceDelegate> delegate;

    [[nodiscard]] const std::shared_ptr<ChooseMainDeviceViewModel>& chooseViewModel() const { return model_; }
    // The page's view has loaded.
    void start();
    void reload();
    void goBack();
    void detach() { presenter_ = nullptr; }

private:
    void bindActions();
    void hideReloadLoading();

    ChooseMainDevicePresenter* presenter_;
    std::shared_ptr<ChooseMainDeviceViewModel> model_;
};
