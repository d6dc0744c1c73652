#pragma once

// Test hooks of the stand-in engine. Not part of the controlling program's interface.

#include "Quarn/quarn.h"

#ifdef __cplusplus
extern "C" {
#endif

// Replaces, while rooms run, the members every later statistics report takes from the configuration's "stats"
// (same JSON object form); NULL or an empty text goes back to the configuration's own.
QUARN_EXPORT void QuarnSetStatsOverrides(const char* json);

// Hands a frame to the view's render callback as a running render would; non-zero when the view is attached.
QUARN_EXPORT int QuarnPaintRenderTarget(void* view, uint32_t handle, uint32_t video_track_index, uint32_t render_flag,
                                        const uint8_t* rgba, uint32_t width, uint32_t height);

#ifdef __cplusplus
} // extern "C"
#endif
