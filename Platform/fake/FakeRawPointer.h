#pragma once

#include "Platform/RawPointer.h"

#include <atomic>
#include <utility>

// Raw pointer input driven by the test: move() delivers like the reading thread would, on the calling thread.
class FakeRawPointer final : public RawPointer {
public:
    bool available = true;

    bool open(DeltaHandler handler) override {
        if (!available)
            return false;
        handler_ = std::move(handler);
        return true;
    }
    void setListening(bool listening) override { listening_ = listening; }
    void close() override {
        closed_ = true;
        handler_ = nullptr;
    }

    // What a device reports: one call per axis value, X before Y.
    void move(int64_t dx, int64_t dy) {
        if (!handler_ || !listening_)
            return;
        if (dx != 0)
            handler_(dx, 0);
        if (dy != 0)
            handler_(0, dy);
    }
    [[nodiscard]] bool isListening() const { return listening_; }
    [[nodiscard]] bool isClosed() const { return closed_; }

private:
    DeltaHandler handler_;
    std::atomic<bool> listening_{false};
    bool closed_ = false;
};
