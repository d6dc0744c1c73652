#pragma once

#include "Input/CommonEvent/CommonEvent.h"

#include <cstdint>

namespace input {

// Adjusts an event on its way to a device of one platform, after the transformation.
class PostProcessor {
public:
    explicit PostProcessor(int32_t platform) : platform_(platform) {}
    virtual ~PostProcessor() = default;
    PostProcessor(const PostProcessor&) = delete;
    PostProcessor& operator=(const PostProcessor&) = delete;

    [[nodiscard]] int32_t platform() const { return platform_; }

    virtual void Process(CommonEvent& event) const = 0;

private:
    int32_t platform_;
};

} // namespace input
