/*
 * Runs the shared mobile parse inside the constructor, so validity is settled at once.
 */
#include "Input/StagedEvent/IOSStagedEvent.h"

#include "Input/Core/PlatformNumber.h"

namespace input {

IOSStagedEvent::IOSStagedEvent(std::string_view text) : MobileCommonStagedEvent(kPlatformIOS, text) {
    MobileCommonStagedEvent::Parse();
}

} // namespace input
