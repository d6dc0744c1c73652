#include "Module/Room/HomePushActions.h"

#include "Common/Log/Log.h"
#include "Module/Room/RoomPushMessage.h"

HomePushActions& HomePushActions::shared() {
    static HomePushActions actions;
    return actions;
}

bool HomePushActions::dispatch(const std::string& text) const {
    const auto message = RoomPushMessage::decode(text);
    if (!message)
        return true;
    switch (message->type) {
    case RoomMessageType::trigger_upload_log:
        if (const auto* request = message->payload<TriggerUploadLogRespon>(); request && uploadLogFiles)
            uploadLogFiles(*request);
        return false;
    case RoomMessageType::terminal_upgrade: {
        const auto* upgrade = message->payload<TerminalUpgradeModel>();
        if (!upgrade || !upgrade->serverID)
            return false;
        if (hasSessionForDevice && hasSessionForDevice(*upgrade->serverID)) {
            Log::info("被控-收到推送数据-静默更新数据-通知控制页");
            if (finishSilentUpgrade)
                finishSilentUpgrade(*upgrade->serverID, upgrade->result);
        }
        return true;
    }
    case RoomMessageType::message_center_user_push:
        Log::info("被控-收到推送数据-获取未读数量");
        if (fetchUnreadCount)
            fetchUnreadCount();
        return true;
    case RoomMessageType::wake_on_lan: {
        Log::info("被控-收到推送数据-作为辅助机器远控开机-目标机器的地址信息");
        const auto* wake = message->payload<WakeOnLanModel>();
        if (!wake || !wake->targetDevice || !wake->targetDevice->innerIP || !wake->targetDevice->subnetMask ||
            !wake->targetDevice->mac)
            return false;
        const WakeOnLanDevice& target = *wake->targetDevice;
        Log::info("被控-收到推送数据-作为辅助机器远控开机-目标机器的地址信息 " + target.description());
        // Packets are only built from well-formed addresses; anything else from the network is dropped.
        if (!target.hasValidWakeAddress()) {
            Log::warning("Wake-on-LAN push with a malformed address dropped: " + target.description());
            return false;
        }
        if (sendMagicPacketToBroadcast)
            sendMagicPacketToBroadcast(*target.innerIP, *target.subnetMask, *target.mac);
        return true;
    }
    default:
        return true;
    }
}
