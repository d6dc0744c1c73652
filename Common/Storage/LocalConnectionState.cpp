#include "Common/Storage/LocalConnectionState.h"

#include "Common/Log/Log.h"

#include <mutex>

namespace {

std::mutex gMutex;
LocalConnectionState::ControlWindowDeviceIds gProvider;

} // namespace

namespace LocalConnectionState {

Verdict decide(bool connected, const std::vector<std::string>& participantDeviceIds, const std::string& localDeviceID,
               const std::string& deviceID, const ControlWindowDeviceIds& controlWindows) {
    if (!connected)
        return {Outcome::offline, false, std::nullopt};
    if (participantDeviceIds.empty())
        return {Outcome::online, false, std::nullopt};

    bool includesThisComputer = false;
    for (const auto& id : participantDeviceIds)
        includesThisComputer = includesThisComputer || id == localDeviceID;

    if (includesThisComputer) {
        // This computer takes part; it controls the device only while one of its control windows shows it.
        if (controlWindows) {
            for (const auto& windowDevice : controlWindows()) {
                if (windowDevice && *windowDevice == deviceID) {
                    Log::debug("停止连接-设备当前也有打开控制页，真的是被自己控制", "getLocaStatus()", __FILE__,
                               __LINE__);
                    return {Outcome::hasConnectByLocal, true, std::nullopt};
                }
            }
        }
        Log::debug("停止连接-设备当前没有打开控制页，不是是被自己控制", "getLocaStatus()", __FILE__, __LINE__);
        return {Outcome::online, true, std::nullopt};
    }

    // No participant is this computer, so the first one is another client.
    return {Outcome::hasConnectByOther, true, 0};
}

void setControlWindowDeviceIds(ControlWindowDeviceIds provider) {
    std::lock_guard lock(gMutex);
    gProvider = std::move(provider);
}

ControlWindowDeviceIds controlWindowDeviceIds() {
    std::lock_guard lock(gMutex);
    return gProvider;
}

namespace {
ControlWindowCloser& closerSlot() {
    static ControlWindowCloser closer;
    return closer;
}
} // namespace

void setControlWindowCloser(ControlWindowCloser closer) {
    std::lock_guard lock(gMutex);
    closerSlot() = std::move(closer);
}

bool closeControlWindow(const std::string& deviceId) {
    ControlWindowCloser closer;
    {
        std::lock_guard lock(gMutex);
        closer = closerSlot();
    }
    return closer && closer(deviceId);
}

} // namespace LocalConnectionState
