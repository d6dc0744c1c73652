/*
 * Ties the pre-processor interface to Windows; Process hands the caller an owned event or null.
 */
#pragma once

#include "Input/Processor/PreProcessor.h"

namespace input {

class WindowsPreProcessor final : public PreProcessor {
public:
    WindowsPreProcessor();

    [[nodiscard]] std::unique_ptr<StagedEvent> Process(std::string_view text) const override;
};

} // namespace input
