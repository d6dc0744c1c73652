#pragma once

#include "MorvithSDK/Event.h"
#include "MorvithSDK/Request.h"
#include "Platform/DispatchQueue.h"

#include <deque>
#include <mutex>
#include <vector>

namespace MorvithTest {

// An event that went well, with the given parameters.
inline ::Morvith::Event okEvent(std::string name, ::Morvith::Event::CompatibleParams params = {}) {
    return ::Morvith::Event(std::move(name), std::move(params), ::Morvith::EventError{0, "ok", std::nullopt});
}

// Answers each request with the next scripted result (200 when the script is empty) and keeps what was sent.
class FakeTransport final : public ::Morvith::Transport {
public:
    void send(::Morvith::Request request, DispatchQueue& queue, Completion completion) override {
        ::Morvith::TransportResult result = ::Morvith::Response{200, "{\"code\":0,\"msg\":\"ok\"}"};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
            if (!script_.empty()) {
                result = std::move(script_.front());
                script_.pop_front();
            }
        }
        queue.async([completion = std::move(completion), result = std::move(result)] { completion(result); });
    }

    void reply(int status, std::string body = {}) {
        std::lock_guard lock(mutex_);
        script_.emplace_back(std::in_place_type<::Morvith::Response>, status, std::move(body));
    }
    void fail() {
        std::lock_guard lock(mutex_);
        script_.emplace_back(std::in_place_type<Error>, "HTTPClientError", 2, "could not connect");
    }
    [[nodiscard]] std::vector<::Morvith::Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    [[nodiscard]] std::vector<std::string> bodies() const {
        std::vector<std::string> result;
        for (const auto& request : requests())
            result.push_back(request.body);
        return result;
    }
    [[nodiscard]] size_t count() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<::Morvith::Request> requests_;
    std::deque<::Morvith::TransportResult> script_;
};

// Lets the queue finish what it has, including the replies its work queued on it.
inline void settle(DispatchQueue& queue) {
    for (int i = 0; i < 4; ++i)
        queue.sync([] {});
}

} // namespace MorvithTest
