#pragma once

#include "Input/StagedEvent/StagedEvent.h"
#include "Input/StagedEvent/StagedFields.h"

namespace input {

// A captured event of a desktop source: mouse buttons, scrolls, the three kinds of move and keys.
class DeskCommonStagedEvent : public StagedEvent {
public:
    [[nodiscard]] const StagedFields& fields() const { return fields_; }
    [[nodiscard]] std::string_view action() const { return fields_.action; }

    void Parse() override;

protected:
    DeskCommonStagedEvent(int32_t platform, std::string_view text) : StagedEvent(platform, text) {}

private:
    StagedFields fields_;
};

} // namespace input
