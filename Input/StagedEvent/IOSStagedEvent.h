#pragma once

#include "Input/StagedEvent/MobileCommonStagedEvent.h"

namespace input {

class IOSStagedEvent final : public MobileCommonStagedEvent {
public:
    // Parses the text at once.
    explicit IOSStagedEvent(std::string_view text);
};

} // namespace input
