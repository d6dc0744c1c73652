#include "Bridge/View/StreamerWidgetContainer.h"

#include "Quarn/MetalView.h"

MetalView* StreamerWidgetContainer::renderView() const {
    if (!container_)
        return nullptr;
    // The first subview is the bottom-most child widget.
    for (QObject* child : container_->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            return dynamic_cast<MetalView*>(widget);
    }
    return nullptr;
}

void* StreamerWidgetContainer::placeRenderView(uint32_t handle) {
    if (!container_)
        return nullptr;
    const QRect bounds = container_->rect();
    if (MetalView* view = renderView()) {
        view->setGeometry(bounds);
        view->setSession_handle(handle);
        return view;
    }
    auto* view = new MetalView(bounds, handle, container_);
    view->raise();
    view->show();
    return view;
}

bool StreamerWidgetContainer::releaseRenderView() {
    MetalView* view = renderView();
    if (!view)
        return false;
    view->setParent(nullptr);
    delete view;
    return true;
}

bool StreamerWidgetContainer::setRenderTransform(float scaleX, float scaleY, float transX, float transY, float pivotX,
                                                 float pivotY) {
    MetalView* view = renderView();
    if (!view)
        return false;
    view->setTransform(scaleX, scaleY, transX, transY, pivotX, pivotY);
    return true;
}
