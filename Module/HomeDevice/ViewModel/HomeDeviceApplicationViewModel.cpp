#include "Module/HomeDevice/ViewModel/HomeDeviceApplicationViewModel.h"

std::shared_ptr<HomeDeviceApplicationViewModel>
HomeDeviceApplicationViewModel::make(std::shared_ptr<DeviceModel> deviceInfo,
                                     std::optional<std::vector<std::shared_ptr<ApplicationItemModel>>> application) {
    std::shared_ptr<HomeDeviceApplicationViewModel> model(new HomeDeviceApplicationViewModel);
    model->deviceInfo = std::move(deviceInfo);
    model->application = std::move(application);
    model->updateApplications();
    return model;
}

void HomeDeviceApplicationViewModel::updateApplications() {
    if (!application)
        return;
    std::vector<std::shared_ptr<HomeDeviceApplicationCellModel>> cells;
    std::int64_t index = 0;
    for (const auto& app : *application) {
        if (app)
            app->index = index;
        ++index;
        auto cell = std::make_shared<HomeDeviceApplicationCellModel>(app, deviceInfo);
        cell->delegate = weak_from_this();
        cells.push_back(std::move(cell));
    }
    cellModel = std::move(cells);
}

void HomeDeviceApplicationViewModel::handleApplicationAction(HomeDeviceUserAction action,
                                                             const std::shared_ptr<ApplicationItemModel>& app) {
    if (auto receiver = delegate.lock())
        receiver->handleApplicationAction(action, app);
}
