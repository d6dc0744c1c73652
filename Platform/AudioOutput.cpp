#include "Platform/AudioOutput.h"
#include "Platform/SharedInstance.h"

std::shared_ptr<AudioOutput> AudioOutput::shared() {
    return SharedInstance<AudioOutput>::get();
}

void AudioOutput::setShared(std::shared_ptr<AudioOutput> output) {
    SharedInstance<AudioOutput>::set(std::move(output));
}
