/*
 * Hands raw pointer deltas from the reader's thread to the one installed handler while listening
 * is on. Methods that reach the reader or the handler copy what they need under the lock and make
 * the call with it released, because deliver takes the same lock on the reader's thread. Once
 * stopObserver has closed a reader, startListening does nothing until another one is installed.
 */
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"

#include "Common/Log/Log.h"
#include "Platform/RawPointer.h"

// Allocated once and never deleted, so a delta that arrives during program exit still finds a live
// object.
IOKitForPointManager& IOKitForPointManager::shared() {
    static IOKitForPointManager* manager = new IOKitForPointManager();
    return *manager;
}

void IOKitForPointManager::setRawPointer(std::shared_ptr<RawPointer> rawPointer) {
    shared().install(std::move(rawPointer));
}

void IOKitForPointManager::install(std::shared_ptr<RawPointer> rawPointer) {
    std::shared_ptr<RawPointer> old;
    bool listening = false;
    {
        std::lock_guard lock(mutex_);
        old = std::move(rawPointer_);
        rawPointer_ = rawPointer;
        ended_ = false;
        listening = eventListenStart_;
    }
    if (old)
        old->close();
    if (!rawPointer)
        return;
    if (!rawPointer->open([this](int64_t dx, int64_t dy) { deliver(dx, dy); })) {
        Log::error("创建hid manager 失败");
        return;
    }
    // Listening may have been switched on before this reader existed, so it takes over the state
    // recorded so far.
    rawPointer->setListening(listening);
}

void IOKitForPointManager::setMouseEventHandler(MouseEventHandler handler) {
    std::lock_guard lock(mutex_);
    mouseEventHandler_ = std::move(handler);
}

void IOKitForPointManager::startListening() {
    std::shared_ptr<RawPointer> source;
    {
        std::lock_guard lock(mutex_);
        if (ended_)
            return;
        eventListenStart_ = true;
        source = rawPointer_;
    }
    if (source)
        source->setListening(true);
}

void IOKitForPointManager::stopListening() {
    std::shared_ptr<RawPointer> source;
    {
        std::lock_guard lock(mutex_);
        eventListenStart_ = false;
        source = rawPointer_;
    }
    if (source)
        source->setListening(false);
}

void IOKitForPointManager::stopObserver() {
    std::shared_ptr<RawPointer> source;
    {
        std::lock_guard lock(mutex_);
        if (ended_ || !rawPointer_)
            return;
        ended_ = true;
        eventListenStart_ = false;
        source = rawPointer_;
    }
    source->close();
}

bool IOKitForPointManager::eventListenStart() const {
    std::lock_guard lock(mutex_);
    return eventListenStart_;
}

void IOKitForPointManager::deliver(int64_t dx, int64_t dy) {
    // The copy keeps the callable alive while it runs, even if setMouseEventHandler replaces it
    // meanwhile; an old handler can therefore still finish a call after its replacement.
    MouseEventHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (!eventListenStart_)
            return;
        handler = mouseEventHandler_;
    }
    if (handler)
        handler(dx, dy);
}
