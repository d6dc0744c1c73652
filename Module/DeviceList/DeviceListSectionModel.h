#pragma once

#include "Module/DeviceList/DeviceListCellModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One group of the all-devices page; it keeps its expanded state while its rows are refilled.
struct DeviceListSectionModel {
    explicit DeviceListSectionModel(std::string title) : title(std::move(title)) {}

    std::string title;
    uint64_t count = 1;
    std::vector<std::shared_ptr<DeviceListCellModel>> cellModels;
    bool isExpandOf = true;
};
