#pragma once

#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Common/Storage/Network/Response/ApplicationPinResponse.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceApplicationViewModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceInfoViewModel.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// How a toast of the page looks.
enum class HomeDeviceToastLevel { noIcon, haveIconWithCorrect, haveIconWithError };

// The service requests of the device page. A reply whose envelope code is not 0 arrives as a value where the page
// reads the code (close and restart), as an error everywhere else.
struct HomeDeviceServices {
    std::function<Promise<DataResponse<DevicesResponse>>()> deviceList;
    std::function<Promise<DataResponse<ApplicationListResponse>>(const std::string& deviceID)> appList;
    std::function<Promise<DataResponse<ApplicationPinResponse>>(const std::string& deviceID, const std::string& dappID,
                                                                bool pin)>
        pin;
    std::function<Promise<BaseResponse>(const std::string& deviceID, const std::string& dappID)> endApp;
    std::function<Promise<BaseResponse>(const std::string& deviceID, const std::string& alias)> modifyDevice;
    std::function<Promise<BaseResponse>(const std::string& deviceID)> reboot;
    std::function<bool()> networkReachable;
    // Seconds since 1970.
    std::function<double()> now;
};

// What the page's model asks of the running program's windows. Each lookup finds the first window whose session is
// with the device.
struct HomeDeviceWindows {
    // Brings that control window forward; false when there is none.
    std::function<bool(const std::string& deviceId)> focusControlWindow;
    // Closes it and calls `didClose` once it is gone; false when there is none.
    std::function<bool(const std::string& deviceId, std::function<void()> didClose)> closeControlWindow;
    // Makes a control window, adds it to the program's list, starts it and brings it forward; `didClose` runs when it
    // closes.
    std::function<void(const ConnectDeviceInput& input, std::function<void()> didClose)> openControlWindow;
    // Starts the application in the session of the device's open control window; false when none is open.
    std::function<bool(const std::string& deviceId, const LaunchAppInfo& info)> launchInControlWindow;
    std::function<bool(const std::string& deviceId)> focusFileWindow;
    std::function<bool(const std::string& deviceId)> closeFileWindow;
    std::function<void(const ConnectDeviceInput& input)> openFileWindow;
    // The room the registry holds for the device, if any.
    std::function<std::weak_ptr<ControllerConnectRoom>(const std::string& deviceId)> room;
    // This computer as the service knows it.
    std::function<std::shared_ptr<DeviceModel>()> localDevice;
};

// The model behind the device page of the tabbed home: the device shown, its refresh, whether a connection may
// start, the control and file-transfer windows, rename and restart; and the shortcut row with its cache, pinning
// and closing of applications. It shows nothing itself: every visible effect goes through a callback. Main thread.
class HomeDeviceViewModel final : public HomeDeviceViewDelegate,
                                  public HomeDeviceApplicationCellDelegate,
                                  public std::enable_shared_from_this<HomeDeviceViewModel> {
public:
    static constexpr size_t kShownApplications = 6;

    [[nodiscard]] static HomeDeviceServices programServices();
    // The program's windows; installed by the program, empty functions until then.
    [[nodiscard]] static HomeDeviceWindows& programWindows();

    [[nodiscard]] static std::shared_ptr<HomeDeviceViewModel> make(HomeDeviceServices services = programServices(),
                                                                   HomeDeviceWindows windows = programWindows());

    std::shared_ptr<HomeDeviceInfoViewModel> currentDeviceModel;
    std::function<void()> currentDeviceFinishHandler;
    std::shared_ptr<HomeDeviceApplicationViewModel> applicationModel;
    std::function<void()> applicationFinishHandler;
    std::function<void(const Error&)> dataErrorHandler;
    std::function<void(HomeDeviceUserAction)> userClick;
    std::function<void(HomeDeviceUserAction, const std::shared_ptr<ApplicationItemModel>&)> userClickInApp;
    std::function<void(const std::string&, std::optional<HomeDeviceToastLevel>)> showToast;
    std::function<void()> showConnectByOtherActionTips;
    std::function<void()> editDeviceNameFinishHandler;
    bool isHavePinAction = false;
    bool isHaveUnPinAction = false;
    std::function<void(bool isPin, bool success)> applicationPinFinishHandler;
    std::function<void(const Error&)> applicationPinErrorHandler;
    std::function<void(const std::shared_ptr<ApplicationItemModel>&)> applicationEndPopupHandler;
    std::function<void(bool success, const std::string& name)> applicationEndFinishHandler;
    std::function<void(const Error&)> applicationEndErrorHandler;
    std::function<void(bool)> closeConnectByOtherFinishHandler;
    std::function<bool()> homeConnectionIsSuccess;
    bool isShowReloadLoading = false;
    bool isFirstLoading = true;
    double homeLoadingTime = 0;
    bool isNeedCheckUseAppCache = true;
    std::function<void(bool success, std::optional<std::string> message, std::optional<Error> error)>
        restartDeviceFinishHandler;

    // The shown device, when there is one.
    [[nodiscard]] const std::shared_ptr<DeviceModel>& shownDevice() const;

    // Device half.
    void makeDeviceInfoViewModel(std::shared_ptr<DeviceModel> device);
    void getDeviceList();
    void updateCurrentDevice(const std::shared_ptr<DeviceModel>& local,
                             const std::vector<std::shared_ptr<DeviceModel>>& devices);
    [[nodiscard]] bool checkCanStartConnect() const;
    void startControl(const std::shared_ptr<ApplicationItemModel>& app, bool forceJoin);
    void openFileTransfer();
    void startFileTransfer(bool forceJoin);
    void requestEditDeviceName(const std::string& deviceID, const std::string& alias);
    void restartDevice();
    // Brings the shown device's control window forward; false when none is open.
    bool focusControlWindow() const;
    void controlWindowDidClose();

    // Application half.
    void getDeviceAppList();
    void getDeviceAppCache(const std::string& currentDeviceId);
    void applyApplicationList(const ApplicationListResponse& list);
    static void saveDeviceAppCache(const std::string& deviceId, const ApplicationListResponse& response);
    void setApplicationPinned(bool pin, const std::shared_ptr<ApplicationItemModel>& app);
    void endApplication(const std::shared_ptr<ApplicationItemModel>& app);
    void handleApplicationAction(HomeDeviceUserAction action,
                                 const std::shared_ptr<ApplicationItemModel>& app) override;

    void homeDeviceUserDidClick(HomeDeviceUserAction action) override;

    // "online", "offlline", "busy", or empty without a device.
    [[nodiscard]] std::string stateWord() const;
    // The launch request of an application with an id, a name and a path; nothing otherwise.
    [[nodiscard]] static std::optional<LaunchAppInfo> launchInfo(const ApplicationItemModel& app);
    // The input of a desktop control session with the device, in the room the windows know for it.
    [[nodiscard]] static ConnectDeviceInput controlInput(const std::shared_ptr<DeviceModel>& device,
                                                         const HomeDeviceWindows& windows, bool forceJoin);

private:
    HomeDeviceViewModel(HomeDeviceServices services, HomeDeviceWindows windows);
    void openControlWindow(const std::shared_ptr<ApplicationItemModel>& app, bool forceJoin);
    [[nodiscard]] ConnectDeviceInput connectInput(bool forceJoin) const;
    void startOrShowApplication(const std::shared_ptr<ApplicationItemModel>& app);
    void reportAppClick(const std::shared_ptr<ApplicationItemModel>& app) const;
    [[nodiscard]] std::shared_ptr<HomeDeviceApplicationViewModel>
    makeApplicationModel(std::vector<std::shared_ptr<ApplicationItemModel>> apps);

    HomeDeviceServices services_;
    HomeDeviceWindows windows_;
};
