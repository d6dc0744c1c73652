#pragma once

#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Helper/Observable.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ComputerCardDelegate;
class ControlWindowControllerRef;
class HomeListPresenter;
class HomeListViewModel;
namespace Ruvane {
class MacButton;
}

// The model of one device card of the my-computers page: the device's name and state, whether a control window
// of it is open (and how long its session has run), and what the card's two buttons do. Main thread.
class ComputerCellModel final : public std::enable_shared_from_this<ComputerCellModel> {
public:
    // The calls the model makes; the program's by default.
    struct Services {
        // The open control windows, in order.
        std::function<std::vector<std::shared_ptr<ControlWindowControllerRef>>()> controlWindows;
        std::function<Promise<DataResponse<JoinRoomResponse>>(const std::string& deviceID)> joinRoom;
        std::function<Promise<DataResponse<JoinRoomResponse>>(const std::string& shareID)> joinShareRoom;
        std::function<void(std::string_view eventId, const std::vector<StatisticsParam>& params,
                           const std::optional<StatisticsErrorInfo>& error)>
            dataEvent;
    };
    [[nodiscard]] static Services programServices();

    // The delay between the connect click and the join request.
    static constexpr double kConnectDelay = 0.3;

    [[nodiscard]] static std::shared_ptr<ComputerCellModel> make(const DeviceModel& device,
                                                                 Services services = programServices());
    explicit ComputerCellModel(Services services);
    ComputerCellModel(const ComputerCellModel&) = delete;
    ComputerCellModel& operator=(const ComputerCellModel&) = delete;

    std::weak_ptr<ComputerCardDelegate> delegate;
    std::weak_ptr<HomeListViewModel> listModel;
    // The card's place in the grid (one section).
    std::optional<int> indexPath;
    std::optional<std::string> deviceId;
    std::optional<std::string> sharedId;
    std::optional<std::string> sharedDeviceName;
    Observable<std::optional<std::string>> alias{std::nullopt};
    DeviceStatus status = DeviceStatus::disconnected;
    std::function<void(Ruvane::MacButton* button)> clickMoreInfoButton;
    std::function<void()> clickConnectButton;
    bool isOtherDevice = false;
    std::optional<JoinRoomResponse> roomInfo;
    // A control window of the device is open.
    Observable<bool> isConnecting{false};
    std::weak_ptr<ControlWindowControllerRef> windowController;

    // `sharedDeviceName` for a shared device, else the alias; empty without one.
    [[nodiscard]] std::string displayName() const;
    // Whole seconds the open window's session has run at `now` (seconds since 1970); 0 without one.
    [[nodiscard]] long long connectingSeconds(double now) const;
    // "%02d:%02d:%02d" of hours, minutes and seconds; hours are not capped.
    [[nodiscard]] static std::string connectingTimeText(long long seconds);

    // Joins the device's room for the page that shows the list.
    void connect(const std::weak_ptr<HomeListPresenter>& page);

private:
    void setup(const DeviceModel& device);
    void connectButtonClicked();

    Services services_;
};
