/*
 * Hands requests to the inner transport one at a time, in the order they were queued: each result
 * starts the next request, until `pending_` is empty.
 */
#include "updater/Common/OrderedTransport.h"

namespace VelkorUpdater {

void OrderedTransport::send(Morvith::Request request, DispatchQueue& queue, Completion completion) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::move(request), &queue, std::move(completion)});
        // A chain already running will pick this request up; starting another would put two
        // requests out at once.
        if (sending_)
            return;
        sending_ = true;
    }
    sendNext();
}

void OrderedTransport::sendNext() {
    Pending next;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) {
            sending_ = false;
            return;
        }
        next = std::move(pending_.front());
        pending_.pop_front();
    }
    // The callback holds a weak reference, so it does not keep the transport alive; once the
    // transport is gone, no further request is started.
    std::weak_ptr<OrderedTransport> weak = weak_from_this();
    inner_->send(std::move(next.request), *next.queue,
                 [weak, completion = std::move(next.completion)](const Morvith::TransportResult& result) {
                     completion(result);
                     if (auto self = weak.lock())
                         self->sendNext();
                 });
}

} // namespace VelkorUpdater
