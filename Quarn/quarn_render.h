#pragma once

// Where the engine paints: a render view attaches itself, and a video render started with that view as
// VideoRenderConfig.view hands it every frame of the track. Not part of the controlling program's interface.

#include "Quarn/quarn.h"

#ifdef __cplusplus
extern "C" {
#endif

// Called on an engine thread with a tightly packed RGBA frame and the render flag of the render that shows it; it
// must copy what it keeps and return quickly.
typedef void (*QuarnRenderSink)(void* context, uint32_t handle, uint32_t video_track_index, uint32_t render_flag,
                                const uint8_t* rgba, uint32_t width, uint32_t height);

QUARN_EXPORT void QuarnAttachRenderTarget(void* view, QuarnRenderSink sink, void* context);
// After it returns the sink is never called again for this view.
QUARN_EXPORT void QuarnDetachRenderTarget(void* view);

#ifdef __cplusplus
} // extern "C"
#endif
