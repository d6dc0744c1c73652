#pragma once

#include <cstdint>

// The render request of a video render start; a non-zero renderType shows the picture at its own pixel size.
struct RenderInfoModel {
    int64_t renderType = 0;
};
