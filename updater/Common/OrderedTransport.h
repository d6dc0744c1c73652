#pragma once

#include "MorvithSDK/Request.h"

#include <deque>
#include <memory>
#include <mutex>

namespace VelkorUpdater {

// Sends the event uploads one after another, so the service receives the updater's steps in the order they
// happened: each event is a batch of its own, and batches sent side by side arrive in any order.
class OrderedTransport final : public Morvith::Transport, public std::enable_shared_from_this<OrderedTransport> {
public:
    explicit OrderedTransport(std::shared_ptr<Morvith::Transport> inner) : inner_(std::move(inner)) {}

    void send(Morvith::Request request, DispatchQueue& queue, Completion completion) override;

private:
    struct Pending {
        Morvith::Request request;
        DispatchQueue* queue = nullptr;
        Completion completion;
    };

    void sendNext();

    std::shared_ptr<Morvith::Transport> inner_;
    std::mutex mutex_;
    std::deque<Pending> pending_;
    bool sending_ = false;
};

} // namespace VelkorUpdater
