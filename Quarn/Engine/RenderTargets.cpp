#include "Quarn/Engine/RenderTargets.h"

#include "Quarn/quarn_testing.h"

namespace quarn {

RenderTargets& RenderTargets::shared() {
    static auto* targets = new RenderTargets;
    return *targets;
}

void RenderTargets::attach(void* view, QuarnRenderSink sink, void* context) {
    if (!view || !sink)
        return;
    std::lock_guard lock(mutex_);
    targets_[view] = {sink, context};
}

void RenderTargets::detach(void* view) {
    std::lock_guard lock(mutex_);
    targets_.erase(view);
}

bool RenderTargets::paint(void* view, uint32_t handle, uint32_t track, uint32_t flag, const uint8_t* rgba,
                          uint32_t width, uint32_t height) {
    // The sink runs under the lock, so a view that has detached is never painted into afterwards.
    std::lock_guard lock(mutex_);
    auto found = targets_.find(view);
    if (found == targets_.end())
        return false;
    found->second.sink(found->second.context, handle, track, flag, rgba, width, height);
    return true;
}

} // namespace quarn

extern "C" QUARN_EXPORT void QuarnAttachRenderTarget(void* view, QuarnRenderSink sink, void* context) {
    quarn::RenderTargets::shared().attach(view, sink, context);
}

extern "C" QUARN_EXPORT void QuarnDetachRenderTarget(void* view) {
    quarn::RenderTargets::shared().detach(view);
}

extern "C" QUARN_EXPORT int QuarnPaintRenderTarget(void* view, uint32_t handle, uint32_t video_track_index,
                                                   uint32_t render_flag, const uint8_t* rgba, uint32_t width,
                                                   uint32_t height) {
    return quarn::RenderTargets::shared().paint(view, handle, video_track_index, render_flag, rgba, width, height) ? 1
                                                                                                                   : 0;
}
