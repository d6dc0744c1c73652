#pragma once

#include "Proto/VexoPb.h"

// An application to start on the controlled side once the session shows its first frame.
class LaunchAppInfo final {
public:
    explicit LaunchAppInfo(VexoPb_LaunchApp info) : info(std::move(info)) {}
    VexoPb_LaunchApp info;
};
