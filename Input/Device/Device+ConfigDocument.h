#pragma once

#include "Input/Device/Device.h"

#include <rapidjson/document.h>

namespace input {

// Kept out of Device.h so that only the configuration code sees the JSON library.
struct Device::ConfigDocument {
    rapidjson::Document document;
};

} // namespace input
