#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDevicePageFlow.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDevicePresenter.h"

#include <memory>

class ChooseMainDeviceView;

// The main-device chooser page, pushed on the tabbed home window's page stack by its device card.
class ChooseMainDeviceViewController final : public BaseViewController, public ChooseMainDevicePresenter {
public:
    explicit ChooseMainDeviceViewController(
        ChooseMainDeviceViewModel::DeviceList deviceList = ChooseMainDeviceViewModel::programDeviceList());
    ~ChooseMainDeviceViewController() override;

    std::shared_ptr<DeviceModel> currentDeviceInfo;
    std::weak_ptr<ChooseDeviceDelegate> delegate;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayout() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "device_change"; }

    [[nodiscard]] ChooseMainDeviceView* chooseView() const { return chooseView_; }
    [[nodiscard]] const std::shared_ptr<ChooseMainDevicePageFlow>& flow() const { return flow_; }

    void reloadStrip(int count) override;
    // The page's own loading views stay callable beside the presenter's.
    using BaseViewController::showLoading;
    void showLoading(const std::string& text) override;
    void hideLoading() override;
    void showError(const Error& error) override;
    void pop() override;

private:
    std::shared_ptr<ChooseMainDevicePageFlow> flow_;
    ChooseMainDeviceView* chooseView_ = nullptr;
};
