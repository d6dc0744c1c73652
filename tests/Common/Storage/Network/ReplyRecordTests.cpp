#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Common/Storage/Network/Response/ApplicationPinResponse.h"
#include "Common/Storage/Network/Response/ConfiguresResponse.h"
#include "Common/Storage/Network/Response/DeviceDetailResponse.h"
#include "Common/Storage/Network/Response/DeviceInitResponse.h"
#include "Common/Storage/Network/Response/DevicePlatform.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Common/Storage/Network/Response/LoginResponse.h"
#include "Common/Storage/Network/Response/MyDeviceListResponse.h"
#include "Common/Storage/Network/Response/PbErrorDetail.h"
#include "Common/Storage/Network/Response/UserInfoResponse.h"
#include "Common/Storage/Network/Response/WebViewTicketResponse.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace {

// A device as the service writes one, with extra members appended.
std::string device(const std::string& id = "d1", const std::string& extra = "") {
    return R"({"device_id":")" + id +
           R"(","alias":"Den","status":"CONNECTED","participants_info":[],"wallpaper_url":"","platform":1,)"
           R"("version_name":"1.0")" +
           extra + "}";
}

std::string without(std::string text, const std::string& member) {
    const auto at = text.find("\"" + member + "\":");
    if (at == std::string::npos)
        return text;
    auto end = text.find_first_of(",}", text.find(':', at));
    if (text[end] == ',')
        ++end;
    text.erase(at, end - at);
    if (text[at - 1] == ',' && text[at] == '}')
        text.erase(at - 1, 1);
    return text;
}

TEST(Configures, SwitchWithoutPopUp) {
    auto decoded = json::decode<ConfiguresResponse>(R"({"mac_filetransfer_prd":{"enable":true},"other":{"x":1}})");
    ASSERT_TRUE(decoded.ok());
    ASSERT_TRUE(decoded->fileTransferRes);
    EXPECT_TRUE(decoded->fileTransferRes->enable);
    EXPECT_FALSE(decoded->fileTransferRes->popUpInfo);
    EXPECT_EQ(*json::encode(*decoded->fileTransferRes), R"({"enable":true})");
}

TEST(Configures, PopUpWithOnlyAButtonText) {
    auto decoded =
        json::decode<ConfiguresResponse>(R"({"mac_filetransfer_prd":{"enable":false,"popUpInfo":{"btn_text":"Go"}}})");
    ASSERT_TRUE(decoded.ok());
    const auto& info = decoded->fileTransferRes->popUpInfo;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->btnText, "Go");
    EXPECT_FALSE(info->title || info->description || info->introLink || info->imgeUrl);
    EXPECT_EQ(*json::encode(*info), R"({"btn_text":"Go"})");
}

TEST(Configures, NullOrEmptyGivesNoSwitch) {
    EXPECT_FALSE(json::decode<ConfiguresResponse>(R"({"mac_filetransfer_prd":null})")->fileTransferRes);
    EXPECT_FALSE(json::decode<ConfiguresResponse>("{}")->fileTransferRes);
}

TEST(Configures, MalformedSwitchFailsTheWholeReply) {
    for (const char* data : {R"({"mac_filetransfer_prd":{}})", R"({"mac_filetransfer_prd":{"enable":"yes"}})",
                             R"({"mac_filetransfer_prd":{"enable":true,"popUpInfo":{"title":3}}})"})
        EXPECT_FALSE(json::decode<ConfiguresResponse>(data).ok()) << data;
}

TEST(DeviceRecords, ADeviceWithoutVersionNameFailsTheWholeList) {
    const std::string good = device("d1");
    const std::string list = R"({"my_binded_devices":[)" + good + "," + without(device("d2"), "version_name") +
                             R"(],"others_shared_devices":[]})";
    auto decoded = json::decode<DevicesResponse>(list);
    ASSERT_FALSE(decoded.ok());
    EXPECT_TRUE(decoded.error().is(json::kDecodingErrorDomain, json::keyNotFound));
    // Unknown members are ignored everywhere.
    EXPECT_TRUE(json::decode<DevicesResponse>(R"({"my_binded_devices":[)" + device("d1", R"(,"x":{"y":[1]})") +
                                              R"(],"others_shared_devices":[],"z":null})")
                    .ok());
}

TEST(DeviceRecords, EveryRequiredMemberIsRequired) {
    for (const char* member :
         {"device_id", "alias", "status", "participants_info", "wallpaper_url", "platform", "version_name"}) {
        EXPECT_FALSE(json::decode<DeviceModel>(without(device(), member)).ok()) << member;
    }
    const auto noVersion = without(device(), "version_name");
    EXPECT_FALSE(
        json::decode<DeviceModel>(noVersion.substr(0, noVersion.size() - 1) + R"(,"version_name":null})").ok());
}

TEST(DeviceRecords, StatusMustBeOneOfTheTwoRawValues) {
    auto base = without(device(), "status");
    auto with = [&](const std::string& status) {
        return base.substr(0, base.size() - 1) + R"(,"status":)" + status + "}";
    };
    EXPECT_EQ(json::decode<DeviceModel>(with(R"("DISCONNECTED")"))->status.wrappedValue, DeviceStatus::disconnected);
    for (const char* bad : {R"("ONLINE")", "null", R"({"wrappedValue":"CONNECTED"})", "1"})
        EXPECT_FALSE(json::decode<DeviceModel>(with(bad)).ok()) << bad;
}

TEST(DeviceRecords, SupportWOLNeverFails) {
    const std::pair<std::string, std::optional<bool>> cases[] = {{"", std::nullopt},
                                                                 {R"(,"support_wol":null)", std::nullopt},
                                                                 {R"(,"support_wol":"yes")", std::nullopt},
                                                                 {R"(,"support_wol":true)", true},
                                                                 {R"(,"support_wol":false)", false}};
    for (const auto& [extra, expected] : cases) {
        auto decoded = json::decode<DeviceModel>(device("d1", extra));
        ASSERT_TRUE(decoded.ok()) << extra;
        EXPECT_EQ(decoded->supportWOL, expected) << extra;
    }
}

TEST(DeviceRecords, CurrentDeviceIsOptionalSharedDevicesAreNot) {
    auto noCurrent = json::decode<DevicesResponse>(R"({"my_binded_devices":[],"others_shared_devices":[]})");
    ASSERT_TRUE(noCurrent.ok());
    EXPECT_FALSE(noCurrent->currentDevice);
    auto nullCurrent =
        json::decode<DevicesResponse>(R"({"current_device":null,"my_binded_devices":[],"others_shared_devices":[]})");
    ASSERT_TRUE(nullCurrent.ok());
    EXPECT_FALSE(nullCurrent->currentDevice);
    EXPECT_FALSE(json::decode<DevicesResponse>(R"({"my_binded_devices":[]})").ok());
    EXPECT_FALSE(
        json::decode<DevicesResponse>(R"({"current_device":7,"my_binded_devices":[],"others_shared_devices":[]})")
            .ok());
}

TEST(DeviceRecords, ASharedDeviceReadsAStatusItCannotUnderstandAsDisconnected) {
    const std::pair<std::string, DeviceStatus> cases[] = {
        {R"(,"status":"CONNECTED")", DeviceStatus::connected},
        {R"(,"status":"BUSY")", DeviceStatus::disconnected},
        {"", DeviceStatus::disconnected},
        {R"(,"status":{"wrappedValue":"CONNECTED"})", DeviceStatus::connected},
    };
    for (const auto& [status, expected] : cases) {
        auto share = json::decode<ShareDeviceModel>(R"({"share_id":"s1","device_name":"PC")" + status + "}");
        ASSERT_TRUE(share.ok()) << status;
        EXPECT_EQ(share->status.wrappedValue, expected) << status;
    }
    ShareDeviceModel model{"s1", "PC", {DeviceStatus::connected}};
    EXPECT_EQ(*json::encode(model), R"({"share_id":"s1","device_name":"PC","status":{"wrappedValue":"CONNECTED"}})");
}

TEST(DeviceRecords, DevicesEncodeAsEmptyObjects) {
    auto decoded = json::decode<DevicesResponse>(R"({"current_device":)" + device("me") + R"(,"my_binded_devices":[)" +
                                                 device("d1") + R"(],"others_shared_devices":[]})");
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*json::encode(*decoded), R"({"current_device":{},"my_binded_devices":[{}],"others_shared_devices":[]})");
}

TEST(DeviceRecords, RecordsAreEqualByDeviceIDAlone) {
    DeviceModel a("d1", "One", DeviceStatus::connected, {}, "", 1);
    DeviceModel b("d1", "Other", DeviceStatus::disconnected, {}, "x", 4);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<DeviceModel>{}(a), std::hash<DeviceModel>{}(b));
    EXPECT_NE(a, DeviceModel("d2", "One", DeviceStatus::connected, {}, "", 1));
    EXPECT_EQ(a.supportWOL, false);
    EXPECT_FALSE(a.versionName);
    EXPECT_EQ(a.localStatus, DeviceLocalStatus::online);
}

TEST(DeviceRecords, PlatformsAndTheirIcons) {
    EXPECT_EQ(iconName(devicePlatform(4)), "icon_macOSPC_40");
    EXPECT_EQ(iconName(devicePlatform(5)), "icon_AndroidTV_40");
    for (int64_t stray : {0, -3, 6, 7})
        EXPECT_EQ(iconName(devicePlatform(stray)), "icon_WinPC_40") << stray;
}

TEST(DeviceRecords, WallpaperAddress) {
    DeviceModel model("d1", "Den", DeviceStatus::connected, {}, "https://img.example/w.jpg", 1);
    EXPECT_EQ(model.wallpaperURL(), "https://img.example/w.jpg");
    for (const char* bad : {"", "not a url", "/relative/path.jpg", "https://"}) {
        model.wallpaperUrl = bad;
        EXPECT_FALSE(model.wallpaperURL()) << bad;
    }
}

TEST(DeviceRecords, OtherReplies) {
    auto grouped = json::decode<MyDeviceListResponse>(R"({"current_device_id":"me","mobile_devices":[)" + device() +
                                                      R"(],"desktop_devices":[],"tv_devices":[]})");
    ASSERT_TRUE(grouped.ok());
    EXPECT_EQ(grouped->mobileDevices.at(0)->alias, "Den");
    auto detail = json::decode<DeviceDetailResponse>(R"({"alias":"Den","details":[["Model","X"],["CPU"]]})");
    ASSERT_TRUE(detail.ok());
    EXPECT_EQ(detail->details, (std::vector<std::vector<std::string>>{{"Model", "X"}, {"CPU"}}));
    auto init = json::decode<DeviceInitResponse>(R"({"device_id":"m1","alias":"Mac","status":"anything"})");
    ASSERT_TRUE(init.ok());
    EXPECT_EQ(init->status, "anything");
}

TEST(ParticipantRecords, DecodingStartsTheControlTimer) {
    auto decoded = json::decode<ParticipantsInfo>(
        R"({"client_id":"c","device_id":"d","alias":"A","platform":1,"controlled_time":125})");
    ASSERT_TRUE(decoded.ok());
    ASSERT_TRUE(decoded->controlledTimeTimer);
    EXPECT_FALSE(decoded->connectTypeRaw);
    std::vector<double> reported;
    decoded->controlledTimeTimer->callback = [&](double seconds) { reported.push_back(seconds); };
    testLoop().drain();
    testLoop().advance(3);
    EXPECT_EQ(reported, (std::vector<double>{126, 127, 128}));
    EXPECT_EQ(*json::encode(*decoded),
              R"({"client_id":"c","device_id":"d","alias":"A","platform":1,"controlled_time":125})");
    EXPECT_FALSE(json::decode<ParticipantsInfo>(R"({"client_id":"c","device_id":"d","alias":"A","platform":1,)"
                                                R"("controlled_time":1,"user_join_type":"2"})")
                     .ok());
}

TEST(JoinRoom, OnlyServerAndTokenAreRequired) {
    auto minimal = json::decode<JoinRoomResponse>(R"({"signaling_server":"s","token":"t","signaling_list":null})");
    ASSERT_TRUE(minimal.ok());
    EXPECT_FALSE(minimal->signalingList || minimal->wsConnectTimeoutMs || minimal->reportToken);
    EXPECT_FALSE(json::decode<JoinRoomResponse>(R"({"signaling_server":"s"})").ok());
    EXPECT_FALSE(json::decode<JoinRoomResponse>(R"({"token":"t"})").ok());
}

TEST(JoinRoom, DurationsMustFitThirtyTwoBits) {
    auto base = [](const std::string& extra) {
        return json::decode<JoinRoomResponse>(R"({"signaling_server":"s","token":"t",)" + extra + "}");
    };
    EXPECT_EQ(base(R"("max_reconnect_delta":5000)")->maxReconnectDeltaMs, 5000);
    EXPECT_FALSE(base(R"("max_reconnect_delta_ms":5000)")->maxReconnectDeltaMs);
    EXPECT_EQ(base(R"("ws_connect_timeout_ms":2147483647)")->wsConnectTimeoutMs, 2147483647);
    EXPECT_FALSE(base(R"("ws_connect_timeout_ms":3000000000)").ok());
    EXPECT_FALSE(base(R"("streamer_retry_delta_ms":-2147483649)").ok());
    EXPECT_FALSE(base(R"("streamer_retry_delta_ms":1.5)").ok());
}

TEST(Accounts, LoginAndUserInfo) {
    const std::string login = R"({"user_id":"42","nickname":"N","token":"t","member_expired_at":1798761600})";
    auto decoded = json::decode<LoginResponse>(login);
    ASSERT_TRUE(decoded.ok());
    EXPECT_FALSE(decoded->email || decoded->familyName || decoded->givenName);
    EXPECT_EQ(*json::encode(*decoded), login);
    EXPECT_FALSE(
        json::decode<LoginResponse>(R"({"user_id":"42","nickname":"N","token":"t","member_expired_at":"1"})").ok());
    auto info = json::decode<UserInfoResponse>(login);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->userId, "42");
    EXPECT_EQ(*json::decode<WebViewTicketResponse>(R"({"ticket":"x"})")->ticket.data(), 'x');
    EXPECT_FALSE(json::decode<PbErrorDetail>("{}")->errorCode);
    EXPECT_EQ(json::decode<PbErrorDetail>(R"({"error_code": 3})")->errorCode, 3);
    EXPECT_FALSE(json::decode<PbErrorDetail>("not json").ok());
}

TEST(Applications, ListsFailOnOneBadItem) {
    EXPECT_TRUE(json::decode<ApplicationListResponse>(R"({"device_app_list":[]})")->deviceAppList.empty());
    EXPECT_FALSE(json::decode<ApplicationListResponse>("{}").ok());
    EXPECT_FALSE(json::decode<ApplicationListResponse>(R"({"device_app_list":null})").ok());
    EXPECT_FALSE(
        json::decode<ApplicationListResponse>(R"({"device_app_list":[{"dapp_id":"a"},{"app_status":"1"}]})").ok());
    auto list = json::decode<ApplicationListResponse>(
        R"({"device_app_list":[{"dapp_id":"a","pined_at":0},{"dapp_id":"b","pined_at":null}]})");
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list->deviceAppList.at(0)->pinedAt, 0);
    EXPECT_FALSE(list->deviceAppList.at(1)->pinedAt);
    EXPECT_EQ(*json::encode(*list), R"({"device_app_list":[{"dapp_id":"a","pined_at":0},{"dapp_id":"b"}]})");
}

TEST(Applications, PinReplyHasOnlyOptionalMembers) {
    auto reboot = json::decode<ApplicationPinResponse>("{}");
    ASSERT_TRUE(reboot.ok());
    EXPECT_FALSE(reboot->dappId || reboot->appId || reboot->appType || reboot->name || reboot->iconUrl ||
                 reboot->targetPath || reboot->appStatus || reboot->pinedAt);
    EXPECT_FALSE(json::decode<ApplicationPinResponse>(R"({"pined_at":"1"})").ok());
    EXPECT_EQ(*json::encode(*json::decode<ApplicationPinResponse>(R"({"name":"N","dapp_id":"a"})")),
              R"({"dapp_id":"a","name":"N"})");
}

TEST(Replies, MapsOfUnsignedCounts) {
    using Counts = DataResponse<std::map<std::string, uint32_t>>;
    auto unread = json::decode<Counts>(R"({"code":0,"msg":"ok","data":{"system":2,"activity":0}})");
    ASSERT_TRUE(unread.ok());
    EXPECT_EQ(unread->data.at("system"), 2u);
    EXPECT_FALSE(json::decode<Counts>(R"({"code":0,"msg":"ok","data":{"system":-1}})").ok());
}

} // namespace
