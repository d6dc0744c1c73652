#pragma once

#include "Input/StagedEvent/MobileCommonStagedEvent.h"

namespace input {

class AndroidStagedEvent final : public MobileCommonStagedEvent {
public:
    // Parses the text at once.
    explicit AndroidStagedEvent(std::string_view text);
};

} // namespace input
