#pragma once

#include "Platform/InputSource.h"

// Input sources the test lists; every selection is recorded and becomes the current source.
class FakeInputSource final : public InputSource {
public:
    std::optional<Source> current() override { return currentSource; }
    std::vector<Source> enabled() override { return enabledSources; }
    void select(const Source& source) override {
        selections.push_back(source);
        currentSource = source;
    }

    std::optional<Source> currentSource;
    std::vector<Source> enabledSources;
    std::vector<Source> selections;
};
