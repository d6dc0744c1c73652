#pragma once

#include <memory>
#include <mutex>

// The process-wide instance of a platform service, swapped by the program at launch and by tests. Never destroyed:
// the program's last session may ask for it during exit.
template <class Service>
class SharedInstance {
public:
    static std::shared_ptr<Service> get() {
        std::lock_guard lock(mutex());
        return slot();
    }
    static void set(std::shared_ptr<Service> service) {
        std::lock_guard lock(mutex());
        slot() = std::move(service);
    }

private:
    static std::mutex& mutex() {
        static auto* mutex = new std::mutex();
        return *mutex;
    }
    static std::shared_ptr<Service>& slot() {
        static auto* service = new std::shared_ptr<Service>();
        return *service;
    }
};
