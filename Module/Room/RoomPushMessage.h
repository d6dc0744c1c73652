#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/Room/RoomMessageType.h"
#include "Module/Room/RoomPushMessageData.h"
#include "Module/Room/TerminalUpgradeModel.h"
#include "Module/Room/TriggerDeviceAppListRefresh.h"
#include "Module/Room/TriggerUploadLogRespon.h"
#include "Module/Room/WakeOnLanModel.h"

#include <optional>
#include <string_view>
#include <variant>

// A push text of the signalling service, {"type", "data"}, decoded. Only the type is required: a payload that is
// missing or unusable leaves `data` absent, and inside a payload every optional field is read on its own.
struct RoomPushMessage {
    using Data = std::variant<RoomPushMessageData, DeviceModel, TriggerDeviceAppListRefresh, TriggerUploadLogRespon,
                              TerminalUpgradeModel, WakeOnLanModel>;

    RoomMessageType type;
    std::optional<Data> data;

    // Nothing for text that is no JSON object, or whose "type" is missing or not one of the known texts.
    [[nodiscard]] static std::optional<RoomPushMessage> decode(std::string_view text);

    // The payload when it is of the class asked for.
    template <class T> [[nodiscard]] const T* payload() const { return data ? std::get_if<T>(&*data) : nullptr; }
};
