#include "Platform/InputSource.h"

#include <mutex>

namespace {

std::mutex& sharedMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::shared_ptr<InputSource>& installed() {
    static auto* service = new std::shared_ptr<InputSource>();
    return *service;
}

} // namespace

std::shared_ptr<InputSource> InputSource::shared() {
    std::lock_guard lock(sharedMutex());
    return installed();
}

void InputSource::setShared(std::shared_ptr<InputSource> service) {
    std::lock_guard lock(sharedMutex());
    installed() = std::move(service);
}
