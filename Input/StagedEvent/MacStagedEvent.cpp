/*
 * Runs the shared desktop parse inside the constructor, so validity is settled at once.
 */
#include "Input/StagedEvent/MacStagedEvent.h"

#include "Input/Core/PlatformNumber.h"

namespace input {

MacStagedEvent::MacStagedEvent(std::string_view text) : DeskCommonStagedEvent(kPlatformMac, text) {
    DeskCommonStagedEvent::Parse();
}

} // namespace input
