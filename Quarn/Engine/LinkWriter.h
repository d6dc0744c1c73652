#pragma once

#include "Quarn/Wire/FrameSocket.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace quarn {

// Sends the frames of one link from a thread of its own, so that a slow or stopped peer holds up neither the
// caller nor the link's reader. Frames go out in the order they were queued.
class LinkWriter final {
public:
    enum class Mode {
        // Waits at most the writer's bound for room in the queue; refused when none came.
        bounded,
        // Always queued at once: small frames sent by the reader or under a room's lock.
        immediate,
    };

    LinkWriter(std::shared_ptr<wire::FrameSocket> socket, size_t maxQueuedBytes, std::chrono::milliseconds maxWait);
    // Stops and joins.
    ~LinkWriter();
    LinkWriter(const LinkWriter&) = delete;
    LinkWriter& operator=(const LinkWriter&) = delete;

    // The payload is copied. False once the link is broken or stopped, or when a bounded send found no room.
    bool send(uint8_t channel, std::initializer_list<wire::FrameSocket::Part> parts, Mode mode);
    // Fails every later send and wakes waiting callers; unsent frames are dropped. The caller shuts the socket
    // down first so that a send blocked on a stopped peer returns.
    void stop();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace quarn
