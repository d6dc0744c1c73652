#pragma once

#include "Input/Processor/PostProcessor.h"

namespace input {

// Windows takes the transformed events as they are.
class WindowsPostProcessor final : public PostProcessor {
public:
    WindowsPostProcessor();

    void Process(CommonEvent& event) const override;
};

} // namespace input
