/*
 * Pairs the iOS platform number with its pre-processor; outgoing events get no adjustment.
 */
#include "Input/Device/IOSDevice.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/Processor/IOSPreProcessor.h"

namespace input {

IOSDevice::IOSDevice() : Device(kPlatformIOS, std::make_unique<IOSPreProcessor>(), nullptr) {}

} // namespace input
