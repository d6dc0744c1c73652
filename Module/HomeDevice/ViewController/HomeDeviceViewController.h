#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"
#include "Module/ChooseDevice/Model/ChooseDeviceDelegate.h"
#include "Module/Home/ViewController/HomeDevicePage.h"
#include "Module/HomeDevice/ViewController/HomeDeviceViewControllerDelegate.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"

#include <memory>

class ApplicationListViewController;
class CommonPopup;
class CommonPopupInput;
class HomeDeviceView;
class ChooseMainDeviceViewController;

// The device page of the tabbed home: shows one device as a card with its shortcuts, and turns the card's clicks
// into the model's operations, pop-ups, alerts and toasts. The tab controller makes it with its delegate, adds it as
// a child filling its view, and calls reloadData with each device-list reply that has a current device.
class HomeDeviceViewController final : public BaseViewController, public HomeDevicePage {
public:
    explicit HomeDeviceViewController(std::shared_ptr<HomeDeviceViewModel> model = HomeDeviceViewModel::make());
    ~HomeDeviceViewController() override;

    std::weak_ptr<HomeDeviceViewControllerDelegate> delegate;
    // The service calls of the application list pages the card opens.
    ApplicationListServices applicationListServices = ApplicationListViewModel::programServices();

    void loadView() override;
    void viewDidLoad() override;
    // Each time the page is about to show: the device list is fetched again.
    void viewWillAppear() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "home"; }

    void reloadData(const std::shared_ptr<DeviceModel>& device, const DevicesResponse& response);

    // As the tab controller hosts the page.
    void setDelegate(std::weak_ptr<HomeDeviceViewControllerDelegate> host) override { delegate = std::move(host); }
    void reloadData(const std::shared_ptr<DeviceModel>& device,
                    const DataResponse<DevicesResponse>& response) override {
        reloadData(device, response.data);
    }
    void refreshFileTransferView() override;
    void removeFileTransGuideView() override;
    void didChooseDevice(const std::shared_ptr<DeviceModel>& device);
    void handleUserClick(HomeDeviceUserAction action);

    [[nodiscard]] const std::shared_ptr<HomeDeviceViewModel>& homeDeviceViewModel() const { return model_; }
    [[nodiscard]] HomeDeviceView* homeDeviceView() const { return homeDeviceView_; }

    // Pop-ups and alerts (HomeDeviceViewController+Popups.cpp).
    void showChooseDevice();
    void showApplicationList();
    void showDeviceDetail();
    void showEditDeviceName();
    void showCloseApplicationPopup(const std::shared_ptr<ApplicationItemModel>& application);
    void showTakeOverAlert(const std::shared_ptr<ApplicationItemModel>& application);
    void showRestartAlert();

private:
    void addObserver();
    void refreshDevice();
    void reloadApplications();
    void hideReloadLoading();
    void toast(const std::string& text, std::optional<HomeDeviceToastLevel> level);
    [[nodiscard]] std::string stateWord() const { return model_->stateWord(); }
    // The stored application list follows the card's device and is fetched again.
    void updateApplicationListDevice();
    // Over the navigation stack of the key window's top page; false, with nothing shown, without one.
    bool showPopup(std::shared_ptr<CommonPopup>& slot, std::shared_ptr<CommonPopupInput> input);
    [[nodiscard]] static Ruvane::MacNavigationController* popupStack();
    static void closePopup(std::shared_ptr<CommonPopup>& slot);

    class ChooserDelegate;
    std::shared_ptr<HomeDeviceViewModel> model_;
    HomeDeviceView* homeDeviceView_ = nullptr;
    std::shared_ptr<ChooseMainDeviceViewController> chooseDeviceViewController_;
    std::shared_ptr<ChooseDeviceDelegate> chooserDelegate_;
    std::shared_ptr<CommonPopup> detailPopup_;
    std::shared_ptr<CommonPopup> editPopup_;
    std::shared_ptr<CommonPopup> closePopup_;
    // The last list opened: kept after it closes, and fetched again with every device update until the next one
    // replaces it.
    std::shared_ptr<ApplicationListViewController> applicationListViewController_;
};
