/*
 * Ties the pre-processor interface to iOS; Process hands the caller an owned event or null.
 */
#pragma once

#include "Input/Processor/PreProcessor.h"

namespace input {

class IOSPreProcessor final : public PreProcessor {
public:
    IOSPreProcessor();

    [[nodiscard]] std::unique_ptr<StagedEvent> Process(std::string_view text) const override;
};

} // namespace input
