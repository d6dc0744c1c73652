/*
 * Gives Device an Android form that is constructed without arguments.
 */
#pragma once

#include "Input/Device/Device.h"

namespace input {

class AndroidDevice final : public Device {
public:
    AndroidDevice();
};

} // namespace input
