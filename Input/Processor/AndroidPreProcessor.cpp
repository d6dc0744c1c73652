/*
 * Turns Android text into a staged event: the event's constructor does the parsing, and an event
 * left invalid is dropped and null returned.
 */
#include "Input/Processor/AndroidPreProcessor.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/StagedEvent/AndroidStagedEvent.h"

namespace input {

AndroidPreProcessor::AndroidPreProcessor() : PreProcessor(kPlatformAndroid) {}

std::unique_ptr<StagedEvent> AndroidPreProcessor::Process(std::string_view text) const {
    auto event = std::make_unique<AndroidStagedEvent>(text);
    if (!event->isValid())
        return nullptr;
    return event;
}

} // namespace input
