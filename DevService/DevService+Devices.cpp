/*
 * Registers this Mac, lists, renames and unbinds the account's devices, and handles requests to
 * reboot or wake them. The handlers work on c.account and set c.changed when they alter it.
 * Renaming and unbinding also push a message through the signaling broker to the account's home
 * rooms. Waking takes two steps: computers first report their network facts through wakeInfo, and
 * wakeRequest later sends the target's facts to other online computers. Without a broker the
 * pushes are skipped and the requests are still answered.
 */
#include "DevService/DevServiceRouting.h"
#include "DevService/DevServiceSignaling.h"

#include <algorithm>
#include <cctype>

namespace {

using namespace DevServiceReplies;
using namespace DevServiceJSON;


bool isMobile(int platform) {
    return platform == 2 || platform == 3;
}
bool isTV(int platform) {
    return platform == 5;
}

// Writes the key as well as the array, so the caller must have an object open. An empty group
// becomes an empty array, not a missing key.
void writeDevices(Writer& w, const char* key, const std::vector<const DevServiceDevice*>& devices,
                  std::string_view address) {
    w.Key(key);
    w.StartArray();
    for (const auto* device : devices)
        writeDevice(w, *device, false, address);
    w.EndArray();
}

// The id this Mac gets: stable for its client id, so registering again changes nothing.
std::string macDeviceID(std::string clientID) {
    // The prefix has 4 characters and the loop stops at 20, so at most 16 letters and digits of
    // the client id count: "AB-12:cd" gives "mac-ab12cd". Another limit or filter would make known
    // Macs register again as new devices.
    std::string id = "mac-";
    for (char c : clientID) {
        // The cast matters: isalnum and tolower are undefined for negative values, which a plain
        // char can hold.
        if (std::isalnum(static_cast<unsigned char>(c)))
            id += char(std::tolower(static_cast<unsigned char>(c)));
        if (id.size() >= 20)
            break;
    }
    return id;
}

DevServiceReply initDevice(DevServiceContext& c) {
    // The header is used only when the body has no client_id at all; an empty one in the body is
    // refused, not replaced by the header.
    std::string clientID = c.bodyString("client_id").value_or(c.header("x-param-client-id"));
    if (clientID.empty())
        return failure(DevServiceCode::paraError, "Missing client id", "client_id");
    const std::string id = macDeviceID(clientID);
    DevServiceDevice* device = c.account.device(id);
    if (!device) {
        c.account.devices.push_back({});
        // Taken after push_back, which may move the vector's elements and leave earlier device
        // pointers dangling.
        device = &c.account.devices.back();
        device->deviceId = id;
        device->platform = 4;
        device->supportWol = false;
    }
    // From here on the fields are set at each registration, for known devices too. An alias given
    // through renameDevice is replaced by the name sent, or by "Mac" when none is sent.
    device->alias = c.bodyString("name").value_or("Mac");
    device->status = "CONNECTED";
    device->versionName = c.header("x-param-vn");
    device->details = {{"Model", c.bodyString("model").value_or("")},
                       {"System", c.bodyString("system_version").value_or("")},
                       {"Processor", c.bodyString("cpu").value_or("")},
                       {"Memory", c.bodyString("memory").value_or("")}};
    c.changed = true;
    return ok([&](Writer& w) {
        w.StartObject();
        write(w, "device_id", device->deviceId);
        write(w, "alias", device->alias);
        write(w, "status", device->status);
        w.EndObject();
    });
}

DevServiceReply deviceList(DevServiceContext& c) {
    // Null when the header names no device of this account; the reply then has no current_device
    // key. A device that is found appears there and again in my_binded_devices.
    const DevServiceDevice* current = c.account.device(c.header("x-param-device-id"));
    return ok([&](Writer& w) {
        w.StartObject();
        if (current) {
            w.Key("current_device");
            writeDevice(w, *current, false, c.address);
        }
        w.Key("my_binded_devices");
        w.StartArray();
        for (const auto& device : c.account.devices)
            writeDevice(w, device, false, c.address);
        w.EndArray();
        w.Key("others_shared_devices");
        w.StartArray();
        for (const auto& share : c.account.shares)
            writeShare(w, share, false);
        w.EndArray();
        w.EndObject();
    });
}

DevServiceReply myDevices(DevServiceContext& c) {
    std::vector<const DevServiceDevice*> mobile, desktop, tv;
    // The nested choice yields the vector to append to: platform 2 or 3 goes to mobile, 5 to tv,
    // and everything else, such as the 4 that initDevice sets, to desktop.
    for (const auto& device : c.account.devices)
        (isMobile(device.platform) ? mobile : isTV(device.platform) ? tv : desktop).push_back(&device);
    return ok([&](Writer& w) {
        w.StartObject();
        write(w, "current_device_id", c.header("x-param-device-id"));
        writeDevices(w, "mobile_devices", mobile, c.address);
        writeDevices(w, "desktop_devices", desktop, c.address);
        writeDevices(w, "tv_devices", tv, c.address);
        w.EndObject();
    });
}

// Tells the open home windows of the account that a device changed, so they fetch their lists again.
void pushToHomeRooms(DevServiceContext& c, const char* type, const DevServiceDevice& device) {
    auto* broker = DevServiceSignaling::broker();
    if (!broker)
        return;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    write(w, "type", std::string(type));
    w.Key("data");
    writeDevice(w, device, false, c.address);
    w.EndObject();
    // Built with the buffer's size, so the text does not depend on a terminating zero.
    const std::string text(buffer.GetString(), buffer.GetSize());
    for (const auto& room : c.account.homeRooms)
        broker->push(room, DevServiceSignaling::Role::controlled, text);
}

DevServiceReply renameDevice(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    auto alias = c.bodyString("alias");
    if (!alias || alias->empty())
        return failure(DevServiceCode::paraError, "Please enter a name", "alias");
    device->alias = *alias;
    c.changed = true;
    // Sent after the alias is stored, so the message already carries the new name.
    pushToHomeRooms(c, "device_info_changed", *device);
    return ok([&](Writer& w) { writeDevice(w, *device, false, c.address); });
}

DevServiceReply detail(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    return ok([&](Writer& w) {
        w.StartObject();
        write(w, "alias", device->alias);
        w.Key("details");
        w.StartArray();
        for (const auto& row : device->details) {
            w.StartArray();
            // Cells are written with their length. A value that was not sent at registration is an
            // empty string here, so its row still shows, as in "Model" with an empty second cell.
            for (const auto& cell : row)
                w.String(cell.c_str(), rapidjson::SizeType(cell.size()));
            w.EndArray();
        }
        w.EndArray();
        w.EndObject();
    });
}

DevServiceReply unbind(DevServiceContext& c) {
    auto& devices = c.account.devices;
    auto found =
        std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.deviceId == c.arguments[0]; });
    if (found == devices.end())
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    // A copy, because erase destroys the element and the push below still has to describe the
    // device.
    const DevServiceDevice removed = *found;
    devices.erase(found);
    c.changed = true;
    pushToHomeRooms(c, "device_unbind", removed);
    return ok();
}

DevServiceReply unbindShare(DevServiceContext& c) {
    auto& shares = c.account.shares;
    auto found = std::find_if(shares.begin(), shares.end(), [&](const auto& s) { return s.shareId == c.arguments[0]; });
    if (found == shares.end())
        return failure(DevServiceCode::objectNotExit, "The share does not exist");
    shares.erase(found);
    c.changed = true;
    return ok();
}

// Checks that the device exists and is online, then answers with an empty object; the stored
// device is not changed.
DevServiceReply reboot(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    if (device->status != "CONNECTED")
        return failure(DevServiceCode::deviceOffline, "The device is offline");
    return ok([](Writer& w) {
        w.StartObject();
        w.EndObject();
    });
}

// Defined as what is left over, so an unknown platform number counts as a desktop, the same as in
// myDevices.
bool isDesktop(int platform) {
    return !isMobile(platform) && !isTV(platform);
}

// Asks the account's other online computers, through their home rooms, to send the target's magic packets.
// Answers the number of rooms reached.
size_t pushWakeOnLan(DevServiceContext& c, const DevServiceDevice& target) {
    auto* broker = DevServiceSignaling::broker();
    if (!broker)
        return 0;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    write(w, "type", std::string("wake_on_lan"));
    w.Key("data");
    w.StartObject();
    w.Key("target_device");
    w.StartObject();
    write(w, "device_obf_id", "obf-" + target.deviceId);
    // These are the facts the target itself reported through wakeInfo while it was running. If it
    // never did, the message carries only its id.
    for (const auto& [key, value] : target.network)
        write(w, key, value);
    w.EndObject();
    w.EndObject();
    w.EndObject();
    const std::string text(buffer.GetString(), buffer.GetSize());
    size_t reached = 0;
    for (const auto& device : c.account.devices) {
        // A home room bears the id of its device, which is why the device id serves as room name
        // here and in the push. With the target mac-a, an online mac-b that has a room and an
        // online phone, only mac-b gets the message.
        if (device.deviceId == target.deviceId || device.status != "CONNECTED" || !isDesktop(device.platform) ||
            !c.account.homeRooms.contains(device.deviceId))
            continue;
        reached += broker->push(device.deviceId, DevServiceSignaling::Role::controlled, text);
    }
    return reached;
}

DevServiceReply wakeRequest(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    // Counts the online devices other than the target and phones. It looks at the account alone,
    // not at home rooms, so the assist_count in the reply can differ from the number pushWakeOnLan
    // reaches.
    const auto helpers = std::count_if(c.account.devices.begin(), c.account.devices.end(), [&](const auto& d) {
        return d.deviceId != device->deviceId && d.status == "CONNECTED" && d.platform != 2 && d.platform != 3;
    });
    // Only a supportWol of true passes. A Mac added by initDevice starts with false.
    if (device->supportWol != true || helpers == 0)
        return failure(DevServiceCode::wakeOnLanNoDevice, "No device on the same network can wake this device");
    // True once the map has any entry, whether it came from wakeInfo or from wakeMock.
    const bool sameNetwork = !c.account.wakeOnLanInfo.empty();
    pushWakeOnLan(c, *device);
    return ok([&](Writer& w) {
        w.StartObject();
        write(w, "current_device_in_same_network", sameNetwork);
        write(w, "router_wol", false);
        write(w, "assist_count", int64_t(helpers));
        w.EndObject();
    });
}

// Keeps the facts twice: in the account, where the latest report wins, and on the reporting
// device, where pushWakeOnLan reads them. When the header matches no device, only the account's
// copy is written.
DevServiceReply wakeInfo(DevServiceContext& c) {
    for (const char* key : {"inner_ip", "subnet_mask", "mac"}) {
        auto value = c.bodyString(key);
        if (!value)
            return failure(DevServiceCode::paraError, "Missing network information", key);
        c.account.wakeOnLanInfo[key] = *value;
    }
    // The facts belong to the computer that reported them.
    if (DevServiceDevice* reporter = c.account.device(c.header("x-param-device-id")))
        reporter->network = {{"inner_ip", c.account.wakeOnLanInfo["inner_ip"]},
                             {"subnet_mask", c.account.wakeOnLanInfo["subnet_mask"]},
                             {"mac", c.account.wakeOnLanInfo["mac"]}};
    c.changed = true;
    return ok();
}

// The device only has to exist; the address is stored for the whole account, and a missing one is
// stored as an empty string.
DevServiceReply wakeMock(DevServiceContext& c) {
    if (!c.account.device(c.arguments[0]))
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    c.account.wakeOnLanInfo["mock_ip"] = c.bodyString("ip").value_or("");
    c.changed = true;
    return ok();
}

} // namespace

// Registration and the network report have the flag set to false, unlike the other device routes.
void addDeviceRoutes(std::vector<DevServiceRoute>& routes) {
    routes.push_back({"POST", "/api/v1/device/macos/init", false, initDevice});
    routes.push_back({"GET", "/api/v1/device/list", true, deviceList});
    routes.push_back({"GET", "/api/v1/device/groups/of/my", true, myDevices});
    routes.push_back({"PUT", "/api/v1/device/{}", true, renameDevice});
    routes.push_back({"GET", "/api/v1/device/{}/detail", true, detail});
    routes.push_back({"POST", "/api/v1/device/{}/unbind", true, unbind});
    routes.push_back({"POST", "/api/v1/device/share/{}/unbind", true, unbindShare});
    routes.push_back({"POST", "/api/v1/device/{}/reboot", true, reboot});
    routes.push_back({"POST", "/api/v1/device/{}/wake_on_lan/req", true, wakeRequest});
    routes.push_back({"POST", "/api/v1/device/wake_on_lan/info", false, wakeInfo});
    routes.push_back({"POST", "/api/v1/device/mock/{}/wake_on_lan/info", true, wakeMock});
}
