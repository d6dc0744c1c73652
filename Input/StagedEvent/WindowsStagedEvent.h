#pragma once

#include "Input/StagedEvent/StagedEvent.h"
#include "Input/StagedEvent/StagedFields.h"

namespace input {

// A captured event of a Windows source: mouse buttons, scrolls and moves. Key actions are not recognised here.
class WindowsStagedEvent final : public StagedEvent {
public:
    // Parses the text at once.
    explicit WindowsStagedEvent(std::string_view text);

    [[nodiscard]] const StagedFields& fields() const { return fields_; }
    [[nodiscard]] std::string_view action() const { return fields_.action; }

    void Parse() override;

private:
    StagedFields fields_;
};

} // namespace input
