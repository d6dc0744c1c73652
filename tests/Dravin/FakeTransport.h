#pragma once

#include "Dravin/DravinTransport.h"

#include <mutex>
#include <vector>

// A transport whose replies the test gives by hand; they reach the session on its queue like real ones.
class FakeTransport final : public Dravin::DravinTransport {
public:
    struct Sent {
        HTTPRequest request;
        Completion completion;
        DispatchQueue* queue = nullptr;
        bool cancelled = false;
    };

    std::uint64_t start(HTTPRequest request, Completion completion, DispatchQueue& queue) override {
        std::lock_guard lock(mutex_);
        sent_.push_back({std::move(request), std::move(completion), &queue, false});
        return sent_.size();
    }

    void cancel(std::uint64_t id) override {
        Completion completion;
        DispatchQueue* queue = nullptr;
        {
            std::lock_guard lock(mutex_);
            auto& sent = sent_.at(id - 1);
            if (sent.cancelled || !sent.completion)
                return;
            sent.cancelled = true;
            completion = std::move(sent.completion);
            queue = sent.queue;
        }
        queue->async([completion] { completion(Error("FakeTransport", 99, "stopped")); });
    }

    [[nodiscard]] size_t count() const {
        std::lock_guard lock(mutex_);
        return sent_.size();
    }
    [[nodiscard]] HTTPRequest request(size_t index) const {
        std::lock_guard lock(mutex_);
        return sent_.at(index).request;
    }

    void reply(size_t index, int status, std::string body, std::map<std::string, std::string> headers = {}) {
        HTTPResponse response{status, std::move(headers), std::move(body)};
        finish(index, response);
    }
    void fail(size_t index, Error error) { finish(index, std::move(error)); }

private:
    void finish(size_t index, Result result) {
        Completion completion;
        DispatchQueue* queue = nullptr;
        {
            std::lock_guard lock(mutex_);
            auto& sent = sent_.at(index);
            completion = std::move(sent.completion);
            queue = sent.queue;
        }
        if (completion)
            queue->async([completion, result] { completion(result); });
    }

    mutable std::mutex mutex_;
    std::vector<Sent> sent_;
};
