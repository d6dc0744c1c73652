#pragma once

#include "Module/ControlDevice/Model/ScreenSourceModel.h"

#include <memory>

// One tab of the control window's screen strip.
struct WindowTabCellModel {
    int orderID = -1;
    bool isShowing = true;
    std::shared_ptr<ScreenSourceModel> screenModel = std::make_shared<ScreenSourceModel>();
};
