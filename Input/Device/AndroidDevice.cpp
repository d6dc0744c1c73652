/*
 * Pairs the Android platform number with its pre-processor; without a post-processor, PostProcess
 * changes nothing.
 */
#include "Input/Device/AndroidDevice.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/Processor/AndroidPreProcessor.h"

namespace input {

AndroidDevice::AndroidDevice() : Device(kPlatformAndroid, std::make_unique<AndroidPreProcessor>(), nullptr) {}

} // namespace input
