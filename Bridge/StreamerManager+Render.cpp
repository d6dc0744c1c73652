#include "Bridge/StreamerManager+Tables.h"
#include "Bridge/StreamerViewContainer.h"
#include "Platform/DispatchQueue.h"

bool StreamerManager::startVideoRenderInView(StreamerViewContainer& container, const RenderInfoModel* renderInfo,
                                             uint64_t handle, uint32_t videoTrackIndex) {
    if (handle == 0)
        return false;
    void* view = container.placeRenderView(formatHandle(handle));
    const uint32_t renderFlag = renderInfo && renderInfo->renderType != 0 ? 1 : 0;
    const Controller* controller = tables_->controller;
    videoControlQueue_->async([this, controller, view, handle, videoTrackIndex, renderFlag] {
        const VideoRenderConfig config{view, videoTrackIndex, renderFlag};
        const int32_t result = controller->startVideoRender(formatHandle(handle), &config);
        logf("StreamerMethod-> start video render handle %lu config %u result %d", static_cast<unsigned long>(handle),
             videoTrackIndex, result);
    });
    // The engine's answer arrives on the render queue: the caller is never told it.
    return false;
}

void StreamerManager::startAudioRenderForHandle(uint64_t handle, uint32_t audioTrackIndex) {
    if (handle == 0)
        return;
    const Controller* controller = tables_->controller;
    videoControlQueue_->async([this, controller, handle, audioTrackIndex] {
        const uint32_t track = audioTrackIndex;
        const int32_t result = controller->startAudioRender(formatHandle(handle), &track);
        logf("StreamerMethod-> start audio render handle %lu config %u result %d", static_cast<unsigned long>(handle),
             track, result);
    });
}

void StreamerManager::stopVideoRenderForHandle(uint64_t handle, uint32_t videoTrackIndex) {
    if (handle == 0)
        return;
    const Controller* controller = tables_->controller;
    videoControlQueue_->async([this, controller, handle, videoTrackIndex] {
        const int32_t result = controller->stopVideoRender(formatHandle(handle), videoTrackIndex);
        logf("StreamerMethod --> %s: ->stop video render trackId %u result %d", "stopVideoRenderForHandle",
             videoTrackIndex, result);
    });
}

void StreamerManager::stopAudioRenderForHandle(uint64_t handle, uint32_t audioTrackIndex) {
    if (handle == 0)
        return;
    const Controller* controller = tables_->controller;
    videoControlQueue_->async([this, controller, handle, audioTrackIndex] {
        const int32_t result = controller->stopAudioRender(formatHandle(handle), audioTrackIndex);
        logf("StreamerMethod --> %s: ->stop audio render trackId %u result %d", "stopAudioRenderForHandle",
             audioTrackIndex, result);
    });
}

void StreamerManager::releaseOpenglesInView(StreamerViewContainer& container, uint64_t handle) {
    if (handle == 0)
        return;
    (void)container.releaseRenderView();
}

void StreamerManager::setTransformFor(StreamerViewContainer& container, uint64_t handle, float scaleX, float scaleY,
                                      float transX, float transY, float pivotX, float pivotY) {
    if (handle == 0)
        return;
    if (container.setRenderTransform(scaleX, scaleY, transX, transY, pivotX, pivotY))
        logf("StreamerMethod-> setTransformFor transx:%f transy:%f scalex:%f scale:%f", double(transX), double(transY),
             double(scaleX), double(scaleY));
}
