#include "DevService/DevServiceRouting.h"
#include "DevService/DevServiceSessions.h"
#include "DevService/DevServiceSignaling.h"

#include <algorithm>

namespace {

using namespace DevServiceReplies;
using namespace DevServiceJSON;


// Keeps the list of live room tokens short: a refetch only needs the recent ones.
void remember(DevServiceAccount& account, const std::string& token) {
    account.roomTokens.push_back(token);
    if (account.roomTokens.size() > 256) {
        account.roomHolders.erase(account.roomTokens.front());
        account.roomTokens.erase(account.roomTokens.begin());
    }
}

DevServiceParticipant self(DevServiceContext& c);

// The token logs its holder into the room of `roomId` on the signalling broker; a session it starts there makes
// its holder a participant of the device.
DevServiceReply room(DevServiceContext& c, const std::string& prefix, const std::string* shareID,
                     const std::string* deviceName, const std::string& roomId,
                     DevServiceSignaling::Role role = DevServiceSignaling::Role::controller) {
    const std::string token = makeDevServiceToken(prefix);
    remember(c.account, token);
    if (role == DevServiceSignaling::Role::controller)
        c.account.roomHolders[token] = self(c);
    DevServiceSignaling::issued(token, roomId, role);
    const std::string signaling = DevServiceSignaling::address(c.account.signalingServer);
    c.changed = true;
    return ok([&](Writer& w) {
        w.StartObject();
        write(w, "signaling_server", signaling);
        write(w, "token", token);
        if (shareID)
            write(w, "share_id", *shareID);
        if (deviceName)
            write(w, "device_name", *deviceName);
        writeStrings(w, "signaling_list", {signaling});
        write(w, "ws_connect_timeout_ms", int64_t(5000));
        write(w, "max_reconnect_delta", int64_t(10000));
        write(w, "report_token", makeDevServiceToken("report"));
        write(w, "report_url", c.address + "/report");
        write(w, "streamer_retry_delta_ms", int64_t(2000));
        w.EndObject();
    });
}

// The asker of a room: its computer's id is the header the device list takes the current device from.
DevServiceParticipant self(DevServiceContext& c) {
    DevServiceParticipant p;
    p.clientId = c.header("x-param-client-id");
    p.deviceId = c.header("x-param-device-id");
    const DevServiceDevice* mine = c.account.device(p.deviceId);
    p.alias = mine ? mine->alias : "Mac";
    p.platform = 4;
    return p;
}

void pushChange(DevServiceContext& c, const DevServiceDevice& device) {
    DevServiceSessions::pushDeviceChange(c.account, "device_info_changed", device, c.address);
}

DevServiceReply joinByDevice(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    if (device->deviceId == c.header("x-param-device-id"))
        return failure(DevServiceCode::deviceCannotConnectSelf, "A device cannot connect to itself");
    if (device->status != "CONNECTED")
        return failure(DevServiceCode::deviceOffline, "The device is offline");
    const std::string clientID = c.header("x-param-client-id");
    auto& participants = device->participants;
    const bool othersInControl =
        std::any_of(participants.begin(), participants.end(), [&](const auto& p) { return p.clientId != clientID; });
    if (othersInControl && c.bodyBoolean("force_join") != true) {
        const auto other = std::find_if(participants.begin(), participants.end(),
                                         [&](const auto& p) { return p.clientId != clientID; });
        return failure(DevServiceCode::deviceInControl, "The device is being controlled by " + other->alias);
    }
    // A takeover: every session on the device is told it was taken over and ends (this client's too, whose new
    // room logs in afresh); rooms only logged in stay.
    if (othersInControl) {
        (void)DevServiceSessions::endSessions(c.account, device->deviceId, [](const auto&) { return true; });
        participants.clear();
        pushChange(c, *device);
    }
    return room(c, "room", nullptr, &device->alias, device->deviceId);
}

DevServiceReply clearAll(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    device->participants.clear();
    (void)DevServiceSessions::endSessions(c.account, device->deviceId, [](const auto&) { return true; });
    c.changed = true;
    pushChange(c, *device);
    return ok();
}

DevServiceReply clearOne(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    auto& participants = device->participants;
    auto found = std::find_if(participants.begin(), participants.end(),
                              [&](const auto& p) { return p.clientId == c.arguments[1]; });
    if (found == participants.end())
        return failure(DevServiceCode::objectNotExit, "The client is not connected");
    const std::string clientID = c.arguments[1];
    std::erase_if(participants, [&](const auto& p) { return p.clientId == clientID; });
    (void)DevServiceSessions::endSessions(c.account, device->deviceId,
                                          [&](const auto& p) { return p.clientId == clientID; });
    c.changed = true;
    pushChange(c, *device);
    return ok();
}

DevServiceReply joinByCode(DevServiceContext& c) {
    const std::string connectID = c.bodyString("connect_id").value_or("");
    if (connectID.empty())
        return failure(DevServiceCode::paraError, "Please enter the device code", "connect_id");
    auto& devices = c.account.devices;
    auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.connectId == connectID; });
    if (found == devices.end())
        return failure(DevServiceCode::objectNotExit, "The device code does not exist");
    if (c.bodyString("connect_code") != found->connectCode)
        return failure(DevServiceCode::passCodeError, "The pass code is incorrect");
    if (found->status != "CONNECTED")
        return failure(DevServiceCode::deviceOffline, "The device is offline");
    return room(c, "assist", nullptr, &found->alias, found->deviceId);
}

DevServiceReply joinByShare(DevServiceContext& c) {
    DevServiceShare* share = c.account.share(c.arguments[0]);
    if (!share)
        return failure(DevServiceCode::objectNotExit, "The share does not exist");
    if (share->status != "CONNECTED")
        return failure(DevServiceCode::deviceOffline, "The device is offline");
    return room(c, "share", &share->shareId, &share->deviceName, share->deviceId);
}

DevServiceReply refetch(DevServiceContext& c) {
    const std::string token = c.bodyString("token").value_or("");
    auto& tokens = c.account.roomTokens;
    auto found = std::find(tokens.begin(), tokens.end(), token);
    if (token.empty() || found == tokens.end())
        return failure(DevServiceCode::paraError, "Unknown room token", "token");
    // A token whose room the broker never saw (from before a restart) has expired with it.
    const auto issuedFor = DevServiceSignaling::roomOf(token);
    if (!issuedFor)
        return failure(DevServiceCode::objectNotExit, "The room has expired");
    // The new token takes the old one's place, its holder with it: the old one logs nobody in again.
    tokens.erase(found);
    c.account.roomHolders.erase(token);
    return room(c, "room", nullptr, nullptr, issuedFor->first, issuedFor->second);
}

DevServiceReply create(DevServiceContext& c) {
    // This computer's own room, in which it is the controlled member.
    c.account.homeRooms.insert(c.header("x-param-device-id"));
    return room(c, "home", nullptr, nullptr, c.header("x-param-device-id"), DevServiceSignaling::Role::controlled);
}

DevServiceReply uploadLog(DevServiceContext&) {
    return ok();
}

} // namespace

void addRoomRoutes(std::vector<DevServiceRoute>& routes) {
    routes.push_back({"POST", "/api/v1/room/join/by_device/{}", true, joinByDevice});
    routes.push_back({"POST", "/api/v1/room/clear/by_device/{}", true, clearAll});
    routes.push_back({"POST", "/api/v1/room/clear/{}/{}", true, clearOne});
    routes.push_back({"POST", "/api/v1/room/join/share/by_code", true, joinByCode});
    routes.push_back({"POST", "/api/v1/room/join/share/{}", true, joinByShare});
    routes.push_back({"POST", "/api/v1/room/join/refetch", true, refetch});
    routes.push_back({"POST", "/api/v1/room/create", true, create});
    routes.push_back({"POST", "/api/v1/room/notify/user_device/upload_log", true, uploadLog});
}
