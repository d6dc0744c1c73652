#pragma once

#include "Input/StagedEvent/DeskCommonStagedEvent.h"

namespace input {

class MacStagedEvent final : public DeskCommonStagedEvent {
public:
    // Parses the text at once.
    explicit MacStagedEvent(std::string_view text);
};

} // namespace input
