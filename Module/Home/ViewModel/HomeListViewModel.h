#pragma once

#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Module/Home/ViewModel/ComputerCellModel.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ComputerCardDelegate;
class HomeListPresenter;

// The my-computers page's list: this computer's card model, one card model per device bound to the account, and
// removing and renaming a device after the user confirmed it. Outcomes go to the page through the handlers.
// Main thread.
class HomeListViewModel final : public std::enable_shared_from_this<HomeListViewModel> {
public:
    // The calls the model makes; the program's by default.
    struct Services {
        std::function<Promise<DataResponse<DevicesResponse>>()> deviceList;
        std::function<Promise<BaseResponse>(const std::string& deviceID)> deviceUnbind;
        std::function<Promise<BaseResponse>(const std::string& shareID)> shareDeviceUnbind;
        std::function<Promise<DataResponse<DeviceModel>>(const std::string& deviceID, const std::string& alias)>
            modifyDevice;
        std::function<void(const std::string& line, const char* function)> logError;
        // Also the open control windows and the analytics of the list's own events.
        ComputerCellModel::Services cell;
    };
    [[nodiscard]] static Services programServices();

    explicit HomeListViewModel(Services services = programServices());

    std::weak_ptr<HomeListPresenter> containerController;
    std::vector<std::shared_ptr<ComputerCellModel>> cellModels;
    std::weak_ptr<ComputerCardDelegate> computerCardDelegate;
    std::function<void()> dataFinishHandler;
    std::function<void(const Error&)> errorHandler;
    std::function<void()> deleteFinishHandler;
    std::function<void(const Error&)> deleteErrorHandler;
    std::function<void(const Error&)> editNameErrorHandler;
    std::shared_ptr<ComputerCellModel> currentDevice;

    void reloadDeviceList();
    [[nodiscard]] int numberOfItems() const { return static_cast<int>(cellModels.size()); }
    // The model a grid card shows at `item`, after tying it to this list; nothing past the end.
    std::shared_ptr<ComputerCellModel> modelForItem(int item);
    void deleteDevice(int index);
    void editComputerName(int index, bool isLocal);

private:
    void removeConfirmed(const std::shared_ptr<ComputerCellModel>& model, const std::vector<StatisticsParam>& params);
    void renameConfirmed(const std::shared_ptr<ComputerCellModel>& model, const std::string& text,
                         const std::vector<StatisticsParam>& params);
    void closeControlWindow(bool byDevice, const std::string& id) const;
    void event(std::string_view id, const std::vector<StatisticsParam>& params,
               const std::optional<Error>& error = std::nullopt) const;

    Services services_;
};
