/*
 * Fills the Windows slot of the post-processing step with an empty Process.
 */
#include "Input/Processor/WindowsPostProcessor.h"

#include "Input/Core/PlatformNumber.h"

namespace input {

WindowsPostProcessor::WindowsPostProcessor() : PostProcessor(kPlatformWindows) {}

void WindowsPostProcessor::Process(CommonEvent&) const {}

} // namespace input
