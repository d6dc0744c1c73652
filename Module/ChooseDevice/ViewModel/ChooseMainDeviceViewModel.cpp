#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceViewModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"

ChooseMainDeviceViewModel::DeviceList ChooseMainDeviceViewModel::programDeviceList() {
    return [] { return makeAPIRequest<DataResponse<DevicesResponse>>(API::getDeviceList()); };
}

ChooseMainDeviceViewModel::ChooseMainDeviceViewModel(DeviceList deviceList) : deviceList_(std::move(deviceList)) {}

void ChooseMainDeviceViewModel::loadData() {
    if (!deviceList_)
        return;
    std::weak_ptr<ChooseMainDeviceViewModel> weak = weak_from_this();
    (void)deviceList_()
        .done([weak](const DataResponse<DevicesResponse>& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            self->onLineCellModels.clear();
            self->offLineCellModels.clear();
            self->makeCellModels(reply.data.currentDevice, reply.data.bindedDevices);
            if (self->dataFinishHandler)
                self->dataFinishHandler();
            if (self->isFirstLoadData) {
                self->isFirstLoadData = false;
                StatisticsEvent::report("show_device_list",
                                        {{"count_num", Morvith::AnyValue(self->totalCount())},
                                         {"state_num", Morvith::AnyValue(int(self->onLineCellModels.size()))}});
            }
        })
        .catchError([weak](const Error& error) {
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void ChooseMainDeviceViewModel::makeCellModels(const std::optional<std::shared_ptr<DeviceModel>>& currentDevice,
                                               const std::vector<std::shared_ptr<DeviceModel>>& devices) {
    const auto& current = currentDevice ? *currentDevice : nullptr;
    for (const auto& device : devices) {
        if (!device)
            continue;
        if (current) {
            device->localDeviceID = current->deviceID;
            SpiltHomeDeviceData::refreshLocalStatus(*device);
        }
        auto model = std::make_shared<ChooseMainDeviceCellModel>(device);
        model->isCurrent = currentDeviceInfo && model->deviceId == currentDeviceInfo->deviceID;
        (device->status.wrappedValue == DeviceStatus::connected ? onLineCellModels : offLineCellModels)
            .push_back(model);
    }
}

int ChooseMainDeviceViewModel::numberOfItems(int section) const {
    if (section == 0)
        return int(onLineCellModels.size());
    if (section == 1)
        return int(offLineCellModels.size());
    return 0;
}

std::shared_ptr<ChooseMainDeviceCellModel> ChooseMainDeviceViewModel::itemModel(int section, int item) {
    if ((section != 0 && section != 1) || item < 0 || item >= numberOfItems(section))
        return nullptr;
    auto& list = section == 0 ? onLineCellModels : offLineCellModels;
    auto model = list[size_t(item)];
    model->indexPath = ChooseMainDeviceCellModel::IndexPath{section, item};
    (section == 0 ? model->onLineCount : model->offLineCount) = int(list.size());
    model->delegate = std::static_pointer_cast<ChooseDeviceDelegate>(shared_from_this());
    return model;
}

ChooseMainDeviceViewModel::Insets ChooseMainDeviceViewModel::insetForSection(int section) const {
    if (section == 0)
        return {0, 40, 0, 0};
    return {0, offLineCellModels.empty() ? 0.0 : 16.0, 0, 40};
}

void ChooseMainDeviceViewModel::didChooseDevice(const std::shared_ptr<DeviceModel>& device) {
    if (userClickDeviceHandler)
        userClickDeviceHandler(device);
}
