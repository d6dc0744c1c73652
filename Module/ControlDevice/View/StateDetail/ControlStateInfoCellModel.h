#pragma once

#include "Common/Helper/Observable.h"

#include <memory>
#include <string>
#include <vector>

class ControlStateInfoModel;

// One row of the connection-state panel: a titled value, or a thin separator.
struct ControlStateInfoCellModel {
    std::shared_ptr<Observable<std::string>> value = std::make_shared<Observable<std::string>>(std::string());
    bool isLine = false;
    std::string title;
};

// The panel's fourteen rows for a model, in their fixed order: twelve values, with a separator after the packet
// loss and after the client system. A value the model lacks shows empty.
[[nodiscard]] std::vector<ControlStateInfoCellModel> controlStateInfoRows(const ControlStateInfoModel& model);
