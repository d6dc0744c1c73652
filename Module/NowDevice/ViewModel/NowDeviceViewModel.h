#pragma once

#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Common/Storage/Network/Response/ApplicationPinResponse.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Module/NowDevice/ViewModel/WakeOnLanCountdown.h"
#include "Module/NowDevice/ViewModel/WakeOnLanReqModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionState.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"
#include "Platform/Timer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the top of the device page shows.
enum class NowDeviceHomeHeaderType { none, controller, wakeOnFail };

// The service requests of the device page.
struct NowDeviceServices {
    std::function<Promise<DataResponse<ApplicationListResponse>>(const std::string& deviceID)> pinnedApps;
    std::function<Promise<DataResponse<ApplicationPinResponse>>(const std::string& deviceID)> reboot;
    std::function<Promise<BaseResponse>(const std::string& deviceID)> unbind;
    std::function<Promise<BaseResponse>(const std::string& deviceID)> disconnectAll;
    std::function<Promise<BaseResponse>(const std::string& deviceID, const std::string& clientID)> disconnectOne;
    std::function<Promise<DataResponse<WakeOnLanReqModel>>(const std::string& deviceID)> wakeOnLan;
    std::function<bool()> networkReachable;
    // Seconds since 1970.
    std::function<double()> now;
    // The analytics library's "client_connect_attempt".
    std::function<void()> connectAttempt;
};

// The model of the current device page: the device shown, what the top of the page shows, its pinned
// applications, the page's service requests, the wake-on-LAN count-down (kept across pages through the home's
// shared device data), whether a connection may start, and the device's control and file-transfer windows. It
// shows nothing itself; every visible effect goes through a handler. Main thread.
class NowDeviceViewModel final : public std::enable_shared_from_this<NowDeviceViewModel> {
public:
    static constexpr int wakeOnLanCountdownNum = WakeOnLanCountdown::kSeconds;

    [[nodiscard]] static NowDeviceServices programServices();
    // Without windows of its own the model uses the program's, as installed when it needs them (the same
    // factories as the tabbed home's device page).
    [[nodiscard]] static std::shared_ptr<NowDeviceViewModel>
    make(NowDeviceServices services = programServices(), std::optional<HomeDeviceWindows> windows = std::nullopt);

    std::function<void()> didFinishHandler;
    std::function<void()> fetchedAppFinishHandler;
    std::function<void(const Error&)> dataErrorHandler;
    std::function<void(WakeOnLanResultType, const std::optional<Error>&)> wakeOnLanResult;
    std::function<void(const std::string&)> wakeOnLanCountdownResult;

    std::optional<WakeOnLanReqModel> wakeOnLanReqModel;
    std::shared_ptr<DeviceModel> currentDevice;
    NowDeviceHomeHeaderType topZoneDisplayTpe = NowDeviceHomeHeaderType::none;
    std::vector<std::shared_ptr<ApplicationItemModel>> appDataSource;
    int wakeOnTimerCount = 0;
    bool wakeOnLanFail = false;
    bool hasReportedAppListNewUI = false;
    [[nodiscard]] bool isCountingDown() const { return wakeOnTimer_ != nullptr; }

    void reloadDevice(const std::shared_ptr<DeviceModel>& device);
    void refreshTopView(const std::vector<ParticipantsInfo>& infoList);
    void fetchPinedAppList(const std::string& deviceID);
    void rebootDeviceAction();
    void requestDeleteDevice(const std::string& deviceID);
    void disconnectAll();
    void disconnectOne(const std::string& clientID);

    void wakeOnLanCurrentDevice();
    void startWakeOnLanTimer(bool isRecovery, int countdown);
    void endWakeOnLanTimer();
    void recoverWakeOnLanCountdown();
    void closeWakeOnLanFail();

    [[nodiscard]] bool checkCanStartConnect(SpiltHomeConnectionState state) const;
    void openControlWindow(const std::shared_ptr<ApplicationItemModel>& app, bool forceJoin);
    void createControlWindow(const std::shared_ptr<ApplicationItemModel>& app, bool forceJoin);
    void launchApp(const std::shared_ptr<ApplicationItemModel>& app);
    // Brings the device's open control window forward; false when there is none.
    bool focusControlWindow() const;
    void presentFileTransferWindow();
    void openFileTransferWindow(bool forceJoin);
    void createFileTransferWindow(bool forceJoin);

    // "online", "offlline", "busy", or empty without a device.
    [[nodiscard]] std::string stateWord() const;

private:
    NowDeviceViewModel(NowDeviceServices services, std::optional<HomeDeviceWindows> windows);
    [[nodiscard]] const HomeDeviceWindows& windows() const {
        return windows_ ? *windows_ : HomeDeviceViewModel::programWindows();
    }
    void countdownText(const std::string& text) const;
    void wakeOnTimerTick();
    [[nodiscard]] ConnectDeviceInput connectInput(bool forceJoin) const;
    [[nodiscard]] std::function<void()> controlWindowClosed();

    NowDeviceServices services_;
    std::optional<HomeDeviceWindows> windows_;
    std::unique_ptr<Timer> wakeOnTimer_;
};
