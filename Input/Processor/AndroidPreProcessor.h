/*
 * Ties the pre-processor interface to Android; Process hands the caller an owned event or null.
 */
#pragma once

#include "Input/Processor/PreProcessor.h"

namespace input {

class AndroidPreProcessor final : public PreProcessor {
public:
    AndroidPreProcessor();

    [[nodiscard]] std::unique_ptr<StagedEvent> Process(std::string_view text) const override;
};

} // namespace input
