#pragma once

#include "Platform/InputSource.h"

// The X11 desktop switches its layouts itself and offers the program no list of sources to choose from: none is
// reported, so nothing is ever selected.
class LinuxInputSource final : public InputSource {
public:
    std::optional<Source> current() override { return std::nullopt; }
    std::vector<Source> enabled() override { return {}; }
    void select(const Source&) override {}
};
