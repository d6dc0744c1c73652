/*
 * Gives Device a Mac form that is constructed without arguments.
 */
#pragma once

#include "Input/Device/Device.h"

namespace input {

class MacDevice final : public Device {
public:
    MacDevice();
};

} // namespace input
