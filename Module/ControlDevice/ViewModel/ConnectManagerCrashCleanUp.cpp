#include "Module/ControlDevice/ViewModel/ConnectManagerCrashCleanUp.h"

#include "Bridge/StreamerManager.h"

void ConnectManagerCrashCleanUp::whenCrashDidCatched() {
    const uint64_t handle = handle_.exchange(0);
    if (handle == 0)
        return;
    StreamerManager::share().disconnectForHandle(handle);
    StreamerManager::share().exitRoomForHandle(handle);
}
