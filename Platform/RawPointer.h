#pragma once

#include <cstdint>
#include <functional>

// Unaccelerated movement of every relative pointing device, read on a thread of its own. Each value of an axis is
// one call: (dx, 0) or (0, dy), in the order the devices reported them.
class RawPointer {
public:
    using DeltaHandler = std::function<void(int64_t dx, int64_t dy)>;

    virtual ~RawPointer() = default;

    // Starts the reading thread; false when the system has no raw pointer input (deltas then never come).
    [[nodiscard]] virtual bool open(DeltaHandler handler) = 0;
    // Deltas flow only while listening. Called on the main thread; never waits for the reading thread.
    virtual void setListening(bool listening) = 0;
    // Ends the reading thread for good.
    virtual void close() = 0;
};
