#include "Quarn/Engine/LinkWriter.h"

#include "Quarn/Wire/WireProtocol.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace quarn {

struct LinkWriter::State {
    std::shared_ptr<wire::FrameSocket> socket;
    size_t maxQueuedBytes = 0;
    std::chrono::milliseconds maxWait{0};

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<wire::Frame> frames;
    size_t queuedBytes = 0;
    bool failed = false;
    bool stopping = false;
    std::thread thread;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !frames.empty(); });
            if (stopping)
                return;
            wire::Frame frame = std::move(frames.front());
            frames.pop_front();
            lock.unlock();
            const bool sent = socket->send(frame.channel, frame.payload.data(), frame.payload.size());
            lock.lock();
            if (stopping)
                return;
            queuedBytes -= frame.payload.size();
            if (!sent) {
                failed = true;
                frames.clear();
                queuedBytes = 0;
            }
            changed.notify_all();
            if (failed)
                return;
        }
    }

    [[nodiscard]] bool hasRoom(size_t bytes) const { return queuedBytes == 0 || queuedBytes + bytes <= maxQueuedBytes; }
};

LinkWriter::LinkWriter(std::shared_ptr<wire::FrameSocket> socket, size_t maxQueuedBytes,
                       std::chrono::milliseconds maxWait)
    : state_(std::make_shared<State>()) {
    state_->socket = std::move(socket);
    state_->maxQueuedBytes = maxQueuedBytes;
    state_->maxWait = maxWait;
    state_->thread = std::thread([state = state_] { state->run(); });
}

LinkWriter::~LinkWriter() {
    stop();
    if (state_->thread.joinable()) {
        if (state_->thread.get_id() == std::this_thread::get_id())
            state_->thread.detach();
        else
            state_->thread.join();
    }
}

bool LinkWriter::send(uint8_t channel, std::initializer_list<wire::FrameSocket::Part> parts, Mode mode) {
    size_t total = 0;
    for (const auto& part : parts)
        total += part.length;
    if (total > wire::kMaxPayload)
        return false;

    wire::Frame frame;
    frame.channel = channel;
    frame.payload.reserve(total);
    for (const auto& part : parts) {
        const auto* bytes = static_cast<const uint8_t*>(part.data);
        if (part.length > 0)
            frame.payload.insert(frame.payload.end(), bytes, bytes + part.length);
    }

    std::unique_lock lock(state_->mutex);
    if (mode == Mode::bounded && !state_->changed.wait_for(lock, state_->maxWait, [&] {
            return state_->stopping || state_->failed || state_->hasRoom(total);
        }))
        return false;
    if (state_->stopping || state_->failed)
        return false;
    state_->queuedBytes += total;
    state_->frames.push_back(std::move(frame));
    lock.unlock();
    state_->changed.notify_all();
    return true;
}

void LinkWriter::stop() {
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->frames.clear();
    state_->queuedBytes = 0;
    lock.unlock();
    state_->changed.notify_all();
}

} // namespace quarn
