#pragma once

#include "Platform/DispatchQueue.h"
#include "Platform/DistributedNotifications.h"

#include <map>
#include <vector>

// Delivers what the test sends to the observers of the name, on their queues.
class FakeDistributedNotificationCenter final : public DistributedNotificationCenter {
public:
    std::unique_ptr<Observation> addObserver(const std::string& name, DispatchQueue* queue, Handler handler) override {
        const int id = nextId_++;
        observers_[id] = {name, queue ? queue : &DispatchQueue::main(), std::move(handler)};
        return std::make_unique<Token>(this, id);
    }
    bool post(const std::string& name, const std::optional<std::string>& userInfoJSON) override {
        return deliver({name, userInfoJSON, std::nullopt});
    }

    // As if another program had sent it.
    bool deliver(const DistributedNotification& notification) {
        bool any = false;
        for (const auto& [id, observer] : observers_) {
            if (observer.name != notification.name)
                continue;
            any = true;
            observer.queue->async([handler = observer.handler, notification] { handler(notification); });
        }
        return any;
    }
    [[nodiscard]] size_t observerCount() const { return observers_.size(); }

private:
    struct Observer {
        std::string name;
        DispatchQueue* queue;
        Handler handler;
    };
    struct Token final : Observation {
        Token(FakeDistributedNotificationCenter* center, int id) : center(center), id(id) {}
        ~Token() override { center->observers_.erase(id); }
        FakeDistributedNotificationCenter* center;
        int id;
    };

    std::map<int, Observer> observers_;
    int nextId_ = 1;
};
