/*
 * Builds an iOS staged event, which parses in its constructor, and passes it on when valid or
 * returns null.
 */
#include "Input/Processor/IOSPreProcessor.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/StagedEvent/IOSStagedEvent.h"

namespace input {

IOSPreProcessor::IOSPreProcessor() : PreProcessor(kPlatformIOS) {}

std::unique_ptr<StagedEvent> IOSPreProcessor::Process(std::string_view text) const {
    auto event = std::make_unique<IOSStagedEvent>(text);
    if (!event->isValid())
        return nullptr;
    return event;
}

} // namespace input
