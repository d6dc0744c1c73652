/*
 * Builds a Mac staged event, which parses in its constructor, and passes it on when valid or
 * returns null.
 */
#include "Input/Processor/MacPreProcessor.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/StagedEvent/MacStagedEvent.h"

namespace input {

MacPreProcessor::MacPreProcessor() : PreProcessor(kPlatformMac) {}

std::unique_ptr<StagedEvent> MacPreProcessor::Process(std::string_view text) const {
    auto event = std::make_unique<MacStagedEvent>(text);
    if (!event->isValid())
        return nullptr;
    return event;
}

} // namespace input
