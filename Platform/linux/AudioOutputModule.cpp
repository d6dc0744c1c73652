#include "Platform/linux/AudioOutputModule.h"

#include "Platform/LoadableModule.h"

#include <mutex>

#ifndef VELKOR_AUDIO_MODULE_BUILD_PATH
#define VELKOR_AUDIO_MODULE_BUILD_PATH ""
#endif

namespace AudioOutputModule {

namespace {

class DeferredAudioOutput final : public AudioOutput {
public:
    std::optional<float> volume() override {
        auto* output = loaded();
        return output ? output->volume() : std::nullopt;
    }

    bool setVolume(float volume) override {
        auto* output = loaded();
        return output && output->setVolume(volume);
    }

private:
    AudioOutput* loaded() {
        std::call_once(loadOnce_, [this] {
            auto entry = reinterpret_cast<Entry>(
                LoadableModule::entry(kFileName, VELKOR_AUDIO_MODULE_BUILD_PATH, kEntryName));
            if (entry)
                output_.reset(entry(kInterfaceVersion));
        });
        return output_.get();
    }

    std::once_flag loadOnce_;
    std::unique_ptr<AudioOutput> output_;
};

} // namespace

std::shared_ptr<AudioOutput> make() {
    return std::make_shared<DeferredAudioOutput>();
}

} // namespace AudioOutputModule
