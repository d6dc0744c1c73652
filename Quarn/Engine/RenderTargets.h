#pragma once

#include "Quarn/quarn_render.h"

#include <mutex>
#include <unordered_map>

namespace quarn {

// The render views that have attached themselves, by address.
class RenderTargets final {
public:
    static RenderTargets& shared();

    void attach(void* view, QuarnRenderSink sink, void* context);
    void detach(void* view);
    // Hands the frame to the view's sink; false when the view is not attached.
    bool paint(void* view, uint32_t handle, uint32_t track, uint32_t flag, const uint8_t* rgba, uint32_t width,
               uint32_t height);

private:
    struct Target {
        QuarnRenderSink sink;
        void* context;
    };
    std::mutex mutex_;
    std::unordered_map<void*, Target> targets_;
};

} // namespace quarn
