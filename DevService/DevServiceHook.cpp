#include "DevService/DevServiceHook.h"

#include "DevService/DevServiceJSON.h"
#include "DevService/DevServiceSignaling.h"

#include <algorithm>

void DevServiceHook::addFault(DevServiceFault fault) {
    std::lock_guard lock(core_->mutex);
    if (fault.kind == DevServiceFault::Kind::lostConnections)
        fault.connections = core_->remotes;
    core_->faults.push_back(std::move(fault));
}

void DevServiceHook::clearFaults() {
    {
        std::lock_guard lock(core_->mutex);
        core_->faults.clear();
        ++core_->releaseGeneration;
    }
    core_->released.notify_all();
}

void DevServiceHook::releaseDelayed() {
    {
        std::lock_guard lock(core_->mutex);
        ++core_->releaseGeneration;
    }
    core_->released.notify_all();
}

size_t DevServiceHook::heldRequests() const {
    std::lock_guard lock(core_->mutex);
    return core_->heldNow;
}

void DevServiceHook::updateAccount(const std::function<void(DevServiceAccount&)>& change) {
    std::lock_guard lock(core_->mutex);
    change(core_->account);
}

bool DevServiceHook::setDeviceStatus(const std::string& deviceId, const std::string& status) {
    std::lock_guard lock(core_->mutex);
    DevServiceDevice* device = core_->account.device(deviceId);
    if (!device)
        return false;
    device->status = status;
    if (auto* broker = DevServiceSignaling::broker()) {
        rapidjson::StringBuffer buffer;
        DevServiceJSON::Writer w(buffer);
        w.StartObject();
        DevServiceJSON::write(w, "type", std::string("device_info_changed"));
        w.Key("data");
        DevServiceJSON::writeDevice(w, *device, false);
        w.EndObject();
        const std::string text(buffer.GetString(), buffer.GetSize());
        for (const auto& room : core_->account.homeRooms)
            broker->push(room, DevServiceSignaling::Role::controlled, text);
    }
    return true;
}

void DevServiceHook::setUnreadCount(std::optional<uint32_t> count) {
    std::lock_guard lock(core_->mutex);
    if (count)
        core_->account.unread["no_read_num"] = *count;
    else
        core_->account.unread.erase("no_read_num");
}

void DevServiceHook::fillDevices(size_t count) {
    std::lock_guard lock(core_->mutex);
    auto& devices = core_->account.devices;
    const size_t first = devices.size();
    static constexpr int kPlatforms[] = {1, 1, 2, 3, 4, 5};
    for (size_t i = 0; i < count; ++i) {
        DevServiceDevice device;
        const std::string number = std::to_string(first + i + 1);
        device.deviceId = "dev-gen-" + number;
        device.alias = "Device " + number;
        device.platform = kPlatforms[i % std::size(kPlatforms)];
        device.status = i % 2 == 0 ? "CONNECTED" : "DISCONNECTED";
        device.versionName = "3.0.0";
        devices.push_back(std::move(device));
    }
}

DevServiceAccount DevServiceHook::account() const {
    std::lock_guard lock(core_->mutex);
    return core_->account;
}

void DevServiceHook::revokeToken(const std::string& token) {
    std::lock_guard lock(core_->mutex);
    auto& tokens = core_->account.tokens;
    tokens.erase(std::remove(tokens.begin(), tokens.end(), token), tokens.end());
}

std::vector<DevServiceRecordedRequest> DevServiceHook::requests() const {
    std::lock_guard lock(core_->mutex);
    return {core_->requests.begin(), core_->requests.end()};
}

void DevServiceHook::clearRequests() {
    std::lock_guard lock(core_->mutex);
    core_->requests.clear();
}

size_t DevServiceHook::connectionCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->remotes.size();
}
