#pragma once

#include <cstdint>

// A view that can hold the engine's render view as its first subview. The interface layer implements it over its
// widgets; the bridge decides when to place, move, release and transform the render view.
class StreamerViewContainer {
public:
    virtual ~StreamerViewContainer() = default;

    // The render view for this handle: the first subview when it is a render view (set to the container's bounds
    // and given the handle), else a new render view in front of the others. The result is what the engine paints
    // into.
    virtual void* placeRenderView(uint32_t handle) = 0;
    // Removes the first subview when it is a render view; false when there was none.
    virtual bool releaseRenderView() = 0;
    // Zoom and pan of the picture, when the first subview is a render view; false when there was none.
    virtual bool setRenderTransform(float scaleX, float scaleY, float transX, float transY, float pivotX,
                                    float pivotY) = 0;
};
