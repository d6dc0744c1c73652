/*
 * Checks how the JSON text of a room push becomes a typed message. RoomPushMessage::decode gives
 * nothing at all for text it cannot accept, while a message of a known type survives with empty
 * data when its payload is missing or unusable. The payload is then fetched with payload<T>(),
 * which answers null when another class was stored. The last test takes WakeOnLanDevice on its own
 * and checks which addresses it accepts for a wake.
 */
#include "Module/Room/RoomPushMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomPushMessageTest, OnlyKnownTypesDecode) {
    for (const char* text : {R"({"type":"device_renamed","data":{}})", R"({"type":7})", R"({"data":{}})", "[]",
                             "not json", R"({"type":"Device_unbind"})"}) {
        EXPECT_EQ(RoomPushMessage::decode(text), std::nullopt) << text;
    }
    // A known type is enough for a message: without a data key it still decodes, and only data
    // stays empty.
    auto message = RoomPushMessage::decode(R"({"type":"terminal_upgrade"})");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, RoomMessageType::terminal_upgrade);
    EXPECT_EQ(message->data, std::nullopt);
}

TEST(RoomPushMessageTest, PayloadFieldsAreReadOneByOne) {
    auto wake = RoomPushMessage::decode(
        R"({"type":"wake_on_lan","data":{"target_device":{"inner_ip":"192.168.1.20","subnet_mask":"255.255.255.0",
           "mac":"aa:bb:cc:dd:ee:ff","ip":12}}})");
    ASSERT_TRUE(wake);
    const auto* model = wake->payload<WakeOnLanModel>();
    ASSERT_TRUE(model && model->targetDevice);
    EXPECT_EQ(model->targetDevice->mac, "aa:bb:cc:dd:ee:ff");
    // The number 12 is not text, so this one field reads as absent instead of failing the payload.
    // The wake check below still passes because it rests on the inner address, the mask and the
    // mac.
    EXPECT_EQ(model->targetDevice->ip, std::nullopt);
    EXPECT_TRUE(model->targetDevice->hasValidWakeAddress());

    auto upgrade = RoomPushMessage::decode(
        R"({"type":"terminal_upgrade","data":{"server_id":"dev-7","result":"2","version":3,
           "participants_info":[{"client_id":"c","platform":4},5]}})");
    const auto* upgradeModel = upgrade->payload<TerminalUpgradeModel>();
    ASSERT_TRUE(upgradeModel);
    EXPECT_EQ(upgradeModel->serverID, "dev-7");
    // The text "2" is not converted to a number, so result is empty, while version, sent as a real
    // 3, is kept.
    EXPECT_EQ(upgradeModel->result, std::nullopt);
    EXPECT_EQ(upgradeModel->version, 3);
    ASSERT_TRUE(upgradeModel->participantsInfo);
    // The list held an object and a bare 5. The element that is no object is dropped and the other
    // one stays.
    EXPECT_EQ(upgradeModel->participantsInfo->size(), 1u);
    EXPECT_EQ(upgradeModel->participantsInfo->at(0).platform, 4);
}

TEST(RoomPushMessageTest, EachTypeDecodesItsOwnPayloadClass) {
    auto refresh = RoomPushMessage::decode(R"({"type":"device_app_list_changed","data":{}})");
    EXPECT_EQ(refresh->data, std::nullopt);
    refresh = RoomPushMessage::decode(R"({"type":"trigger_device_app_list_refresh","data":{"device_id":"d"}})");
    EXPECT_EQ(refresh->payload<TriggerDeviceAppListRefresh>()->deviceID, "d");

    // These types get a payload object even though the field x tells them nothing, unlike
    // device_app_list_changed above, whose empty data leaves none.
    for (const char* type :
         {"share_device_info_changed", "shared_device_binded", "share_device_unbind", "message_center_user_push"}) {
        auto empty = RoomPushMessage::decode(std::string(R"({"type":")") + type + R"(","data":{"x":[1,2]}})");
        EXPECT_NE(empty->payload<RoomPushMessageData>(), nullptr) << type;
    }

    auto log = RoomPushMessage::decode(R"({"type":"performer_log_end","data":{"collect_id":"c1","device_id":4}})");
    EXPECT_EQ(log->payload<TriggerUploadLogRespon>()->collectId, "c1");
    EXPECT_EQ(log->payload<TriggerUploadLogRespon>()->deviceId, std::nullopt);
    // A payload of another class than the one asked for is not there.
    EXPECT_EQ(log->payload<TerminalUpgradeModel>(), nullptr);

    auto device = RoomPushMessage::decode(
        R"({"type":"device_info_changed","data":{"device_id":"d1","alias":"Desk","status":"CONNECTED",
           "version_name":"1.0","platform":4,"wallpaper_url":"","participants_info":[]}})");
    ASSERT_NE(device->payload<DeviceModel>(), nullptr);
    EXPECT_EQ(device->payload<DeviceModel>()->alias, "Desk");
    // DeviceModel is stricter than the payloads above: device_id alone does not make one, so the
    // whole payload is lost. The message itself still decodes, which is why it can be dereferenced
    // here.
    auto brokenDevice = RoomPushMessage::decode(R"({"type":"device_binded","data":{"device_id":"d1"}})");
    EXPECT_EQ(brokenDevice->data, std::nullopt);
}

TEST(RoomPushMessageTest, OnlyWellFormedAddressesCanWakeADevice) {
    struct Case {
        const char* ip;
        const char* mask;
        const char* mac;
        bool valid;
    };
    // The refused rows each break one rule: a mask whose set bits are not contiguous, an octet
    // above 255, text after the address, five mac groups instead of six, mixed separators, and a
    // digit that is not hexadecimal. Capital letters and dashes are fine when used throughout.
    for (const Case& c : {Case{"10.0.0.5", "255.255.0.0", "AA-BB-CC-DD-EE-FF", true},
                          Case{"10.0.0.5", "255.0.255.0", "aa:bb:cc:dd:ee:ff", false},
                          Case{"10.0.0.256", "255.255.255.0", "aa:bb:cc:dd:ee:ff", false},
                          Case{"10.0.0.5; rm -rf /", "255.255.255.0", "aa:bb:cc:dd:ee:ff", false},
                          Case{"10.0.0.5", "255.255.255.0", "aa:bb:cc:dd:ee", false},
                          Case{"10.0.0.5", "255.255.255.0", "aa:bb-cc:dd:ee:ff", false},
                          Case{"10.0.0.5", "255.255.255.0", "gg:bb:cc:dd:ee:ff", false}}) {
        // The two trailing members stay empty in each row, so the accepted row also shows that
        // they are not needed.
        WakeOnLanDevice device{c.ip, c.mask, c.mac, std::nullopt, std::nullopt};
        EXPECT_EQ(device.hasValidWakeAddress(), c.valid) << c.ip << " " << c.mask << " " << c.mac;
    }
}

} // namespace
