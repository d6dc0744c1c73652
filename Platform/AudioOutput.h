#pragma once

#include <memory>
#include <optional>

// The volume of this computer's default output device, from 0 to 1. No mute control is used.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Nothing when the device or its volume cannot be read (in time).
    [[nodiscard]] virtual std::optional<float> volume() = 0;
    // False when the volume could not be set.
    virtual bool setVolume(float volume) = 0;

    // The service the program installed at launch; nothing before that.
    [[nodiscard]] static std::shared_ptr<AudioOutput> shared();
    static void setShared(std::shared_ptr<AudioOutput> output);
};
