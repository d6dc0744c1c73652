/*
 * Pairs the Mac platform number with its pre-processor; outgoing events get no adjustment.
 */
#include "Input/Device/MacDevice.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/Processor/MacPreProcessor.h"

namespace input {

MacDevice::MacDevice() : Device(kPlatformMac, std::make_unique<MacPreProcessor>(), nullptr) {}

} // namespace input
