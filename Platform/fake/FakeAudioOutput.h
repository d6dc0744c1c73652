#pragma once

#include "Platform/AudioOutput.h"

#include <vector>

// An output device whose volume a test sets and reads; `readable` false answers nothing.
class FakeAudioOutput final : public AudioOutput {
public:
    std::optional<float> volume() override {
        if (!readable)
            return std::nullopt;
        return level;
    }
    bool setVolume(float value) override {
        sets.push_back(value);
        if (!readable)
            return false;
        level = value;
        return true;
    }

    float level = 0.5f;
    bool readable = true;
    std::vector<float> sets;
};
