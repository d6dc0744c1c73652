/*
 * Gives Device an iOS form that is constructed without arguments.
 */
#pragma once

#include "Input/Device/Device.h"

namespace input {

class IOSDevice final : public Device {
public:
    IOSDevice();
};

} // namespace input
