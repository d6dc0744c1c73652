#include "Module/Room/RoomPushMessage.h"

#include "Common/Tools/JsonCodable.h"

#include <array>

namespace {

// Optional fields are read one by one: a missing member or one of another type leaves just that field absent.
std::optional<std::string> text(const json::Node& object, std::string_view key) {
    auto node = object.member(key);
    if (!node)
        return std::nullopt;
    auto value = node->stringValue();
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<int64_t> integer(const json::Node& object, std::string_view key) {
    auto node = object.member(key);
    return node ? node->int64Value() : std::nullopt;
}

std::optional<TriggerDeviceAppListRefresh> appListRefresh(const json::Node& data) {
    auto deviceID = text(data, "device_id");
    if (!deviceID)
        return std::nullopt;
    return TriggerDeviceAppListRefresh{*deviceID};
}

TriggerUploadLogRespon uploadLog(const json::Node& data) {
    return {text(data, "collect_id"), text(data, "user_device_id"), text(data, "device_id")};
}

TerminalUpgradeModel terminalUpgrade(const json::Node& data) {
    TerminalUpgradeModel model;
    model.type = text(data, "type");
    model.version = integer(data, "version");
    if (auto list = data.member("participants_info"); list && list->isArray()) {
        std::vector<TerminalUpgradeDevice> devices;
        for (size_t i = 0; i < list->size(); ++i) {
            const json::Node element = list->element(i);
            if (!element.isObject())
                continue;
            devices.push_back({text(element, "client_id"), integer(element, "platform")});
        }
        model.participantsInfo = std::move(devices);
    }
    model.serverID = text(data, "server_id");
    model.extra = text(data, "extra");
    model.result = integer(data, "result");
    return model;
}

WakeOnLanModel wakeOnLan(const json::Node& data) {
    WakeOnLanModel model;
    if (auto target = data.member("target_device"); target && target->isObject()) {
        model.targetDevice = WakeOnLanDevice{text(*target, "inner_ip"), text(*target, "subnet_mask"),
                                             text(*target, "mac"), text(*target, "device_obf_id"), text(*target, "ip")};
    }
    return model;
}

std::optional<RoomPushMessage::Data> decodePayload(RoomMessageType type, const json::Node& data) {
    switch (type) {
    case RoomMessageType::device_info_changed:
    case RoomMessageType::device_binded:
    case RoomMessageType::device_unbind: {
        auto device = json::decode<DeviceModel>(data);
        if (!device)
            return std::nullopt;
        return RoomPushMessage::Data(std::move(device).value());
    }
    case RoomMessageType::share_device_info_changed:
    case RoomMessageType::shared_device_binded:
    case RoomMessageType::share_device_unbind:
    case RoomMessageType::message_center_user_push:
        return RoomPushMessage::Data(RoomPushMessageData{});
    case RoomMessageType::device_app_list_changed:
    case RoomMessageType::trigger_device_app_list_refresh:
        if (auto refresh = appListRefresh(data))
            return RoomPushMessage::Data(std::move(*refresh));
        return std::nullopt;
    case RoomMessageType::trigger_upload_log:
    case RoomMessageType::performer_log_end:
        return RoomPushMessage::Data(uploadLog(data));
    case RoomMessageType::terminal_upgrade:
        return RoomPushMessage::Data(terminalUpgrade(data));
    case RoomMessageType::wake_on_lan:
        return RoomPushMessage::Data(wakeOnLan(data));
    }
    return std::nullopt;
}

} // namespace

std::optional<RoomPushMessage> RoomPushMessage::decode(std::string_view text) {
    auto document = json::Document::parse(text);
    if (!document)
        return std::nullopt;
    const json::Node root = document->root();
    if (!root.isObject())
        return std::nullopt;
    auto typeNode = root.member("type");
    auto typeText = typeNode ? typeNode->stringValue() : std::nullopt;
    auto type = typeText ? roomMessageType(*typeText) : std::nullopt;
    if (!type)
        return std::nullopt;

    RoomPushMessage message{*type, std::nullopt};
    if (auto data = root.member("data"); data && data->isObject())
        message.data = decodePayload(*type, *data);
    return message;
}
