/*
 * Ties the pre-processor interface to the Mac; Process hands the caller an owned event or null.
 */
#pragma once

#include "Input/Processor/PreProcessor.h"

namespace input {

class MacPreProcessor final : public PreProcessor {
public:
    MacPreProcessor();

    [[nodiscard]] std::unique_ptr<StagedEvent> Process(std::string_view text) const override;
};

} // namespace input
