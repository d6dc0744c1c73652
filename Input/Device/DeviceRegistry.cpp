/*
 * Keeps local and remote devices in two maps that share one id counter and one mutex. Changing
 * methods take the mutex exclusively, while a Reader holds it shared for its whole life. A thread
 * must let its Reader go before calling a changing method, because the exclusive lock waits for
 * shared holders to leave.
 */
#include "Input/Device/DeviceRegistry.h"

#include "Input/Core/PlatformNumber.h"
#include "Input/Device/AndroidDevice.h"
#include "Input/Device/IOSDevice.h"
#include "Input/Device/MacDevice.h"
#include "Input/Device/WindowsDevice.h"

#include <limits>
#include <mutex>

namespace input {

namespace {

std::unique_ptr<Device> makeDevice(int32_t platform) {
    switch (platform) {
    case kPlatformWindows:
        return std::make_unique<WindowsDevice>();
    case kPlatformAndroid:
        return std::make_unique<AndroidDevice>();
    case kPlatformIOS:
        return std::make_unique<IOSDevice>();
    case kPlatformMac:
        return std::make_unique<MacDevice>();
    default:
        return nullptr;
    }
}

} // namespace

DeviceRegistry::DeviceRegistry() = default;
DeviceRegistry::~DeviceRegistry() = default;

int32_t DeviceRegistry::RegisterDevice(bool isLocal, int32_t platform) {
    // Built before locking, so readers are not held up and an unknown platform returns with the
    // counter untouched.
    std::unique_ptr<Device> device = makeDevice(platform);
    if (!device)
        return kNotSupported;
    std::unique_lock lock(mutex_);
    // Ids are never reused, so once the counter is spent no device can be added.
    if (nextId_ == std::numeric_limits<int32_t>::max())
        return kNotSupported;
    // The check above stops at 2147483647, so the last id given out is 2147483646 and the
    // increment cannot overflow.
    const int32_t id = nextId_++;
    (isLocal ? localDevices_ : remoteDevices_).emplace(id, std::move(device));
    return id;
}

int32_t DeviceRegistry::RemoveDevice(int32_t id) {
    // Declared outside the locked block so that the device is destroyed after the mutex is free,
    // and readers wait only for the map change.
    std::unique_ptr<Device> removed;
    {
        std::unique_lock lock(mutex_);
        for (DeviceMap* devices : {&localDevices_, &remoteDevices_}) {
            if (auto it = devices->find(id); it != devices->end()) {
                removed = std::move(it->second);
                devices->erase(it);
                break;
            }
        }
    }
    return removed ? kResultOk : kUnknownDevice;
}

int32_t DeviceRegistry::SetDisplayInfo(int32_t id, const DisplaySize& displaySize,
                                       const DisplaySize& secondDisplaySize) {
    std::unique_lock lock(mutex_);
    Device* device = findLocked(id);
    if (device == nullptr)
        return kUnknownDevice;
    device->SetDisplayInfo(displaySize, secondDisplaySize);
    return kResultOk;
}

int32_t DeviceRegistry::SetClickableRegion(int32_t id, const ClickableRegion& region) {
    std::unique_lock lock(mutex_);
    Device* device = findLocked(id);
    if (device == nullptr)
        return kUnknownDevice;
    device->SetClickableRegion(region);
    return kResultOk;
}

std::string DeviceRegistry::LoadConfig(int32_t id, const std::string& path) {
    // Exclusive even for loading, since it may swap the device's document; conversions wait while
    // the file is read.
    std::unique_lock lock(mutex_);
    Device* device = findLocked(id);
    if (device == nullptr)
        return {};
    return device->LoadConfig(path);
}

int32_t DeviceRegistry::SaveConfig(int32_t id, const std::string& path, std::string_view text) {
    std::unique_lock lock(mutex_);
    Device* device = findLocked(id);
    if (device == nullptr)
        return kUnknownDevice;
    return device->SaveConfig(path, text);
}

// Callers must already hold mutex_, shared or exclusive, so this must not lock it again. The
// pointer may be used only while that lock lasts.
Device* DeviceRegistry::findLocked(int32_t id) const {
    if (auto it = localDevices_.find(id); it != localDevices_.end())
        return it->second.get();
    if (auto it = remoteDevices_.find(id); it != remoteDevices_.end())
        return it->second.get();
    return nullptr;
}

const Device* DeviceRegistry::Reader::FindDevice(int32_t id) const {
    return registry_.findLocked(id);
}

std::unique_ptr<StagedEvent> DeviceRegistry::Reader::PreProcess(int32_t id, std::string_view text) const {
    // Searches the local map directly, because findLocked would also accept a remote id.
    auto it = registry_.localDevices_.find(id);
    if (it == registry_.localDevices_.end())
        return nullptr;
    return it->second->PreProcess(text);
}

void DeviceRegistry::Reader::PostProcess(int32_t id, CommonEvent& event) const {
    // Only the remote map is searched, so a local id leaves the event as it is.
    auto it = registry_.remoteDevices_.find(id);
    if (it != registry_.remoteDevices_.end())
        it->second->PostProcess(event);
}

} // namespace input
