#pragma once

#include <string>

// A device whose application list changed.
struct TriggerDeviceAppListRefresh {
    std::string deviceID;
};
