#pragma once

#include "Input/StagedEvent/StagedEvent.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace input {

// Parses the texts coming from a device of one platform.
class PreProcessor {
public:
    explicit PreProcessor(int32_t platform) : platform_(platform) {}
    virtual ~PreProcessor() = default;
    PreProcessor(const PreProcessor&) = delete;
    PreProcessor& operator=(const PreProcessor&) = delete;

    [[nodiscard]] int32_t platform() const { return platform_; }

    // The staged event of the text, or null when the text is not an event of this platform.
    [[nodiscard]] virtual std::unique_ptr<StagedEvent> Process(std::string_view text) const = 0;

private:
    int32_t platform_;
};

} // namespace input
