#pragma once

#include "Input/Device/Device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace input {

// Hands out device ids and finds devices again. Ids start at 0, grow by one per registration, are shared by the
// local and the remote devices and are never reused.
//
// Raw pointer input is converted on a worker thread while windows add and remove devices on the main thread, so
// the table sits behind a reader/writer lock: every change takes it exclusively, and a conversion holds it shared
// from parsing to writing through a Reader.
class DeviceRegistry final {
public:
    DeviceRegistry();
    ~DeviceRegistry();
    DeviceRegistry(const DeviceRegistry&) = delete;
    DeviceRegistry& operator=(const DeviceRegistry&) = delete;

    // The new id; kNotSupported for a platform number other than 0 to 3, which uses up no id.
    [[nodiscard]] int32_t RegisterDevice(bool isLocal, int32_t platform);
    // kResultOk, or kUnknownDevice; the change methods look in the local devices first.
    int32_t RemoveDevice(int32_t id);
    int32_t SetDisplayInfo(int32_t id, const DisplaySize& displaySize, const DisplaySize& secondDisplaySize);
    int32_t SetClickableRegion(int32_t id, const ClickableRegion& region);
    // The configuration operations of the device; the empty text or kUnknownDevice for an unknown id.
    [[nodiscard]] std::string LoadConfig(int32_t id, const std::string& path);
    [[nodiscard]] int32_t SaveConfig(int32_t id, const std::string& path, std::string_view text);

    // Read access for the length of one conversion or lookup; devices cannot change or go away meanwhile.
    class Reader final {
    public:
        // Local devices first, then remote ones; null when no device has the id.
        [[nodiscard]] const Device* FindDevice(int32_t id) const;
        // Only a local device parses: null for any other id.
        [[nodiscard]] std::unique_ptr<StagedEvent> PreProcess(int32_t id, std::string_view text) const;
        // Only a remote device adjusts: nothing happens for any other id.
        void PostProcess(int32_t id, CommonEvent& event) const;

    private:
        friend class DeviceRegistry;
        explicit Reader(const DeviceRegistry& registry) : registry_(registry), lock_(registry.mutex_) {}

        const DeviceRegistry& registry_;
        std::shared_lock<std::shared_mutex> lock_;
    };
    [[nodiscard]] Reader read() const { return Reader(*this); }

private:
    using DeviceMap = std::map<int32_t, std::unique_ptr<Device>>;

    [[nodiscard]] Device* findLocked(int32_t id) const;

    mutable std::shared_mutex mutex_;
    DeviceMap localDevices_;
    DeviceMap remoteDevices_;
    int32_t nextId_ = 0;
};

} // namespace input
