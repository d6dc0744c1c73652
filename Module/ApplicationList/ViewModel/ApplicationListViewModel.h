#pragma once

#include "Common/Helper/Observable.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Storage/Network/Response/ApplicationListOrderType.h"
#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Common/Storage/Network/Response/ApplicationPinResponse.h"
#include "Common/Storage/Network/Response/ApplictaionSearchCellModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceInfoViewModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Platform/Error.h"
#include "Platform/NotificationToken.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MyToast;

// The service calls of the list. Each takes the request the model built, so a test sees its path and body.
struct ApplicationListServices {
    std::function<Promise<DataResponse<ApplicationListResponse>>(const API& target)> appList;
    // Pinning and unpinning alike.
    std::function<Promise<DataResponse<ApplicationPinResponse>>(const API& target)> pin;
};

// The model of the application list page of the tabbed home: one device's applications in display order (pinned
// first), their rows, search, the two orders, pinning with its limit of six, and launching into the device's open
// control window or a new one. It shows nothing itself: every visible effect goes through a handler. Main thread.
class ApplicationListViewModel final : public std::enable_shared_from_this<ApplicationListViewModel> {
public:
    using Application = std::shared_ptr<ApplicationItemModel>;
    using Applications = std::vector<Application>;

    static constexpr int kPlaceholderRows = 6;

    [[nodiscard]] static ApplicationListServices programServices();
    // Six placeholder rows, and "receiveStreamerPush" followed for as long as the model lives. Without windows of
    // its own the model uses the program's, as installed when it needs them.
    [[nodiscard]] static std::shared_ptr<ApplicationListViewModel>
    make(ApplicationListServices services = programServices(), std::optional<HomeDeviceWindows> windows = std::nullopt);

    ApplicationListViewModel(const ApplicationListViewModel&) = delete;
    ApplicationListViewModel& operator=(const ApplicationListViewModel&) = delete;

    std::optional<NotificationToken> pushObservation;
    // The device card's model; its device is the one listed.
    std::shared_ptr<HomeDeviceInfoViewModel> currentDeviceModel;
    // Display order; nothing until a non-empty list arrived.
    std::optional<Applications> currentDeviceApplication;
    std::vector<ApplictaionSearchCellModel> applictaionCellModelList;
    std::optional<Applications> lastFilterList;
    // Written by the list view before it asks for new rows.
    std::optional<std::string> userSearchInput;
    int maxPinCount = 6;
    // The application whose row menu is open; written by the list view.
    Application currentMenuApplication;
    ApplicationListOrderType listDataOrderType = ApplicationListOrderType::lastOpenTime;
    // Whether the device had an open control window at the last `openControlWindow`.
    Observable<bool> isConnecting{false};

    std::function<void()> applicationFinishHandler;
    std::function<void(const Error&)> dataErrorHandler;
    std::function<void(bool isPin, bool success)> applicationPinFinishHandler;
    std::function<void(bool isPin, const Error&)> applicationPinErrorHandler;
    std::function<void()> applicationViewRemoveHandler;
    // The application to pin and the pinned ones, in display order.
    std::function<void(const Application& application, const Applications& pinned)> showReplaceHandler;
    std::function<MyToast*()> toast;

    void fetchApplicationList(bool showLoading);
    // Letters, then pinned first, each group in `listDataOrderType`; becomes `currentDeviceApplication`.
    void updateApplicationList(Applications list);
    void refreshCellModelList();
    [[nodiscard]] Applications filterApplications(const std::string& input);
    void changeOrderType(ApplicationListOrderType type);
    void setPinned(bool isPin, const Application& app, const std::optional<std::string>& replacing = std::nullopt);
    void launchApplication(const Application& app);
    void openControlWindow(const Application& application, bool force);
    void createControlWindow(const Application& application, bool force);
    void observeStreamerPush();

    // The Latin spelling search and sort use: ideographs become toneless pinyin written together, accents go,
    // case stays.
    [[nodiscard]] static std::string makeLetter(std::string_view name);
    // Stable; items without the order's key go after those with it, in their previous order.
    static void sortApplications(Applications& list, ApplicationListOrderType type);

private:
    ApplicationListViewModel(ApplicationListServices services, std::optional<HomeDeviceWindows> windows);
    [[nodiscard]] const HomeDeviceWindows& windows() const {
        return windows_ ? *windows_ : HomeDeviceViewModel::programWindows();
    }
    // The listed device, when there is one.
    [[nodiscard]] std::shared_ptr<DeviceModel> device() const;
    void reportListShown(const Applications& list) const;

    ApplicationListServices services_;
    std::optional<HomeDeviceWindows> windows_;
};
