/*
 * Gives Device a Windows form that is constructed without arguments.
 */
#pragma once

#include "Input/Device/Device.h"

namespace input {

class WindowsDevice final : public Device {
public:
    WindowsDevice();
};

} // namespace input
