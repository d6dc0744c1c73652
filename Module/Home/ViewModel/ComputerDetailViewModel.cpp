#include "Module/Home/ViewModel/ComputerDetailViewModel.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"

ComputerDetailViewModel::Services ComputerDetailViewModel::programServices() {
    Services s;
    s.deviceDetail = [](const std::string& id) {
        return makeAPIRequest<DataResponse<DeviceDetailResponse>>(API::deviceDetail(id));
    };
    s.logError = [](const std::string& line) { Log::error(line); };
    return s;
}

ComputerDetailViewModel::ComputerDetailViewModel(Services services) : services_(std::move(services)) {}

void ComputerDetailViewModel::reloadData(const std::string& deviceID) {
    detailData.clear();
    if (!services_.deviceDetail)
        return;
    std::weak_ptr<ComputerDetailViewModel> weak = weak_from_this();
    auto logError = services_.logError;
    (void)services_.deviceDetail(deviceID)
        .done([weak](const DataResponse<DeviceDetailResponse>& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            self->detailData = reply.data.details;
            if (self->dataFinishHandler)
                self->dataFinishHandler();
        })
        .catchError([weak, logError](const Error& error) {
            if (logError)
                logError("获取设备详情失败:" + error.description());
            if (auto self = weak.lock(); self && self->errorHandler)
                self->errorHandler(error);
        });
}

double ComputerDetailViewModel::heightOfRow(size_t row, double tableWidth, const MeasureHeight& measure) const {
    if (row >= detailData.size() || detailData[row].empty())
        return 0;
    return rowHeight(detailData[row].back(), tableWidth, measure);
}

double ComputerDetailViewModel::rowHeight(const std::string& text, double width, const MeasureHeight& measure) {
    if (width < 0)
        return 36;
    const double measured = measure(text, width - 86);
    return measured > 0 ? measured + 16 : 36;
}
