/*
 * Runs the shared mobile parse inside the constructor, so isValid() is settled once the object
 * exists.
 */
#include "Input/StagedEvent/AndroidStagedEvent.h"

#include "Input/Core/PlatformNumber.h"

namespace input {

AndroidStagedEvent::AndroidStagedEvent(std::string_view text) : MobileCommonStagedEvent(kPlatformAndroid, text) {
    MobileCommonStagedEvent::Parse();
}

} // namespace input
