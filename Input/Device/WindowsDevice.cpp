/*
 * Supplies both processors, so a Windows device can parse its own events and also adjust those
 * sent to it.
 */
#include "Input/Device/WindowsDevice.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/Processor/WindowsPostProcessor.h"
#include "Input/Processor/WindowsPreProcessor.h"

namespace input {

WindowsDevice::WindowsDevice()
    : Device(kPlatformWindows, std::make_unique<WindowsPreProcessor>(), std::make_unique<WindowsPostProcessor>()) {}

} // namespace input
