#pragma once

#include "Bridge/StreamerViewContainer.h"

#include <QPointer>
#include <QWidget>

class MetalView;

// A widget of the interface as the container of the engine's render view.
class StreamerWidgetContainer final : public StreamerViewContainer {
public:
    explicit StreamerWidgetContainer(QWidget* container) : container_(container) {}

    void* placeRenderView(uint32_t handle) override;
    bool releaseRenderView() override;
    bool setRenderTransform(float scaleX, float scaleY, float transX, float transY, float pivotX,
                            float pivotY) override;

    // The render view when it is the first subview.
    [[nodiscard]] MetalView* renderView() const;

private:
    QPointer<QWidget> container_;
};
