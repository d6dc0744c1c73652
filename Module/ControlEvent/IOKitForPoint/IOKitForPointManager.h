#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class RawPointer;

// The process-wide source of raw pointer movement for game mode. The platform reads every relative pointing
// device on a thread of its own; deltas reach the handler there, only while listening. The handler, the listening
// state and the source are guarded by one lock that is never held while the handler runs.
class IOKitForPointManager final {
public:
    using MouseEventHandler = std::function<void(int64_t dx, int64_t dy)>;

    [[nodiscard]] static IOKitForPointManager& shared();
    // The program installs the platform's reader before the first control window; a later call replaces it.
    static void setRawPointer(std::shared_ptr<RawPointer> rawPointer);

    // The most recently created input view's handler replaces an earlier one.
    void setMouseEventHandler(MouseEventHandler handler);
    void startListening();
    void stopListening();
    // Ends the reading for good (program termination).
    void stopObserver();
    [[nodiscard]] bool eventListenStart() const;

private:
    IOKitForPointManager() = default;
    void install(std::shared_ptr<RawPointer> rawPointer);
    void deliver(int64_t dx, int64_t dy);

    mutable std::mutex mutex_;
    MouseEventHandler mouseEventHandler_;
    bool eventListenStart_ = false;
    bool ended_ = false;
    std::shared_ptr<RawPointer> rawPointer_;
};
