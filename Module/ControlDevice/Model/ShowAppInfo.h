#pragma once

#include "Proto/VexoPb.h"

// An application to show on the controlled side; carried along unchanged, no path creates one.
class ShowAppInfo final {
public:
    explicit ShowAppInfo(VexoPb_ShowApp info) : info(std::move(info)) {}
    VexoPb_ShowApp info;
};
