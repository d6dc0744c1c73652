#include "Platform/AudioOutput.h"

#include <mutex>

namespace {

std::mutex& sharedMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::shared_ptr<AudioOutput>& installed() {
    static auto* output = new std::shared_ptr<AudioOutput>();
    return *output;
}

} // namespace

std::shared_ptr<AudioOutput> AudioOutput::shared() {
    std::lock_guard lock(sharedMutex());
    return installed();
}

void AudioOutput::setShared(std::shared_ptr<AudioOutput> output) {
    std::lock_guard lock(sharedMutex());
    installed() = std::move(output);
}
