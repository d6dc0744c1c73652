#include "Platform/Pasteboard.h"

#include <mutex>

namespace {

std::mutex& generalMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Never destroyed: the program's last session may ask for it during exit.
std::shared_ptr<Pasteboard>& installed() {
    static auto* pasteboard = new std::shared_ptr<Pasteboard>();
    return *pasteboard;
}

} // namespace

std::shared_ptr<Pasteboard> Pasteboard::general() {
    std::lock_guard lock(generalMutex());
    return installed();
}

void Pasteboard::setGeneral(std::shared_ptr<Pasteboard> pasteboard) {
    std::lock_guard lock(generalMutex());
    installed() = std::move(pasteboard);
}
