#pragma once

#include "Input/StagedEvent/StagedEvent.h"
#include "Input/StagedEvent/StagedFields.h"

#include <string>

namespace input {

// A captured event of a mobile source: finger touches, moves and scrolls, keys and on-screen virtual keys.
class MobileCommonStagedEvent : public StagedEvent {
public:
    [[nodiscard]] const StagedFields& fields() const { return fields_; }
    [[nodiscard]] std::string_view action() const { return fields_.action; }
    // The configuration of a virtual key, itself a JSON text; empty for every other action.
    [[nodiscard]] const std::string& virtualKeysConfig() const { return virtualKeysConfig_; }

    void Parse() override;

protected:
    MobileCommonStagedEvent(int32_t platform, std::string_view text) : StagedEvent(platform, text) {}

private:
    StagedFields fields_;
    std::string virtualKeysConfig_;
};

} // namespace input
