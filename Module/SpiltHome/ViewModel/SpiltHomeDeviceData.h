#pragma once

#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DeviceDetailResponse.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Common/Storage/Network/Response/MyDeviceListResponse.h"
#include "Module/NowDevice/ViewModel/WakeOnLanReqModel.h"
#include "Module/NowDevice/ViewModel/WakeOnLanTrackTask.h"
#include "Platform/Error.h"
#include "Platform/NotificationToken.h"
#include "Platform/PreferenceValue.h"
#include "Platform/Promise.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The one store of what the home window knows about the account's devices: the two device lists as the service
// last returned them, the current device, device details and running wake-on-LAN attempts. The controller room
// follows the current device, so a session to it starts from a room that is already logged in. Main thread only.
class SpiltHomeDeviceData final {
public:
    // How the store reaches the controller rooms and the control windows; the program's by default.
    struct Rooms {
        std::function<bool(const std::string& deviceId)> hasRoom;
        // Some session or transfer registered with the device's room still exists.
        std::function<bool(const std::string& deviceId)> hasLiveDelegate;
        std::function<bool(const std::string& deviceId)> isUnderControl;
        std::function<void(const std::string& deviceId)> switchTo;
        std::function<void(const std::string& deviceId, const std::string& reason)> exitRoom;
        std::function<void(const std::optional<std::string>& deviceId)> setCurrentSelectDeviceId;
    };
    // The service calls of the store; makeAPIRequest by default.
    struct Requests {
        std::function<Promise<DevicesResponse>()> deviceList;
        std::function<Promise<MyDeviceListResponse>()> myDeviceList;
        std::function<Promise<DataResponse<DeviceDetailResponse>>(const std::string& deviceID)> deviceDetail;
    };
    using DetailCompletion =
        std::function<void(const std::optional<DataResponse<DeviceDetailResponse>>&, const std::optional<Error>&)>;

    [[nodiscard]] static SpiltHomeDeviceData& shared();

    SpiltHomeDeviceData();
    SpiltHomeDeviceData(const SpiltHomeDeviceData&) = delete;
    SpiltHomeDeviceData& operator=(const SpiltHomeDeviceData&) = delete;

    [[nodiscard]] const std::shared_ptr<DeviceModel>& currentSelectDevice() const { return currentSelectDevice_; }
    // Moves the pre-connected room when the new device has another id than the previous one.
    void setCurrentSelectDevice(std::shared_ptr<DeviceModel> device);

    std::optional<DevicesResponse> getDeviceListData;
    std::optional<MyDeviceListResponse> myDeviceListResponseData;
    std::map<std::string, DataResponse<DeviceDetailResponse>> allDeviceDetail;
    bool hasReportedDeviceListNewUI = false;
    // Seconds since 1970 at which a wake-on-LAN attempt that is still counted down started, per device.
    std::map<std::string, double> wakeOnLanData;
    // The ten-minute follow-up of each device's last wake-up; the map is each task's only owner.
    std::map<std::string, std::shared_ptr<WakeOnLanTrackTask>> wakeOnLanTrackTaskMap;
    // Told this computer's own record from every device-list reply that carries one (the application delegate's
    // `currentDeviceInfo`).
    std::function<void(const DeviceModel&)> onCurrentDeviceInfo;

    void refetchRemoteDeviceList(bool postFailure);
    void refetchMyAllDeviceList(bool postFailure);
    void fetchDeviceDetail(const std::string& deviceID, DetailCompletion completion);
    [[nodiscard]] bool isDeviceFree(const DeviceModel& device) const;
    // With a date a wake-up starts (and a new tracking task replaces the device's old one); without one the record
    // ends and the device's task checks the device once more.
    void updateWakeOnLanRecord(const std::shared_ptr<DeviceModel>& device, std::optional<double> date,
                               std::optional<WakeOnLanReqModel> reqModel = std::nullopt);

    // The success path of the device-list refresh, also for a reply that arrived by other means.
    void applyDeviceList(DevicesResponse reply);
    void applyMyDeviceList(MyDeviceListResponse reply);
    void clearData();

    // The device the home shows when none is chosen yet, from the working list and the stored
    // "userControlTime" value.
    [[nodiscard]] static std::shared_ptr<DeviceModel>
    defaultDevice(const std::vector<std::shared_ptr<DeviceModel>>& list,
                  const std::optional<PreferenceValue>& userControlTime);
    // The same choice with the stored "userControlTime" value.
    [[nodiscard]] static std::shared_ptr<DeviceModel>
    defaultDevice(const std::vector<std::shared_ptr<DeviceModel>>& list);
    // Points the room manager at `newValue` (or at nothing), enters its room unless a control window holds it, and
    // leaves `oldValue`'s idle room unless a control window or a live delegate still holds it.
    static void switchRooms(const Rooms& rooms, const std::shared_ptr<DeviceModel>& oldValue,
                            const std::shared_ptr<DeviceModel>& newValue);
    // The local status of a device from its service state, its controllers and the open control windows.
    static void refreshLocalStatus(DeviceModel& device);

    void setRooms(Rooms rooms) { rooms_ = std::move(rooms); }
    void setRequests(Requests requests) { requests_ = std::move(requests); }
    // The program's rooms and service calls.
    [[nodiscard]] static Rooms programRooms();
    [[nodiscard]] static Requests programRequests();

private:
    // Every tracking task looks at the refreshed list.
    void checkWakeOnLanTasks();
    void handleSwitchRoomAction(const std::shared_ptr<DeviceModel>& oldValue);
    void selectDefaultDevice(const std::vector<std::shared_ptr<DeviceModel>>& list);

    std::shared_ptr<DeviceModel> currentSelectDevice_;
    Rooms rooms_;
    Requests requests_;
    // Replies that arrive after the store was cleared (sign-out) belong to the old account.
    uint64_t generation_ = 0;
    NotificationToken logOutObservation_;
};
