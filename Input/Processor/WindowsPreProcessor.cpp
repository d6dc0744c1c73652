/*
 * Builds a Windows staged event, which parses in its constructor, and returns null when the text
 * matched no Windows rule, as with key actions.
 */
#include "Input/Processor/WindowsPreProcessor.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/StagedEvent/WindowsStagedEvent.h"

namespace input {

WindowsPreProcessor::WindowsPreProcessor() : PreProcessor(kPlatformWindows) {}

std::unique_ptr<StagedEvent> WindowsPreProcessor::Process(std::string_view text) const {
    auto event = std::make_unique<WindowsStagedEvent>(text);
    if (!event->isValid())
        return nullptr;
    return event;
}

} // namespace input
