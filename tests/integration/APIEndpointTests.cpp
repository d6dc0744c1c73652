#include "BuildSettings.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Common/Storage/Network/Response/ApplicationPinResponse.h"
#include "Common/Storage/Network/Response/ConfiguresResponse.h"
#include "Common/Storage/Network/Response/DeviceDetailResponse.h"
#include "Common/Storage/Network/Response/DeviceInitResponse.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Common/Storage/Network/Response/DravinResponse.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Common/Storage/Network/Response/LoginResponse.h"
#include "Common/Storage/Network/Response/MyDeviceListResponse.h"
#include "Common/Storage/Network/Response/UserInfoResponse.h"
#include "Common/Storage/Network/Response/WebViewTicketResponse.h"
#include "DevService/DevServiceRouting.h"
#include "Extension/String+Helpers.h"
#include "tests/integration/APITestSupport.h"

#include <algorithm>
#include <set>

namespace {

template <class T> using Data = DataResponse<T>;

class APIEndpoints : public APIIntegrationTest {};

TEST_F(APIEndpoints, SignInAndTheAccount) {
    (void)expectValue<BaseResponse>(API::sendSms("5550100", "1", SMSType::login));
    (void)expectValue<BaseResponse>(API::sendEmailSms("demo@example.com", SMSType::login));
    (void)expectValue<BaseResponse>(API::emailVerification("demo@example.com", "account_deletion"));
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::smsLogin("5550100", "000000", "1"))),
              APIErrorCase::incorrectVerificationCode);

    auto byMobile = expectValue<Data<LoginResponse>>(API::smsLogin("5550100", "123456", "1")).data;
    auto byEmail = expectValue<Data<LoginResponse>>(API::emailSmsLogin("demo@example.com", "123456")).data;
    auto& identity = sharedDevService().hook().identity();
    const int64_t now = devServiceNow();
    const std::string idToken = identity.sign(
        {identity.issuer(), "10001", BuildSettings::kOAuthClientID, now, now + 600, "n", "demo@example.com", ""});
    auto byGoogle = expectValue<Data<LoginResponse>>(API::googleSignInAuth(idToken)).data;
    EXPECT_EQ(byMobile.userId, "10001");
    EXPECT_EQ(byGoogle.email, "demo@example.com");
    EXPECT_NE(byMobile.token, byEmail.token);

    token = byGoogle.token;
    auto info = expectValue<Data<UserInfoResponse>>(API::getUserInfo()).data;
    EXPECT_EQ(info.nickname, "Demo User");
    EXPECT_FALSE(expectValue<Data<WebViewTicketResponse>>(API::getWebLoginTicket()).data.ticket.empty());
    auto unread = expectValue<Data<std::map<std::string, uint32_t>>>(API::getUnreadMessage()).data;
    EXPECT_EQ(unread.at("system"), 2u);

    (void)expectValue<BaseResponse>(API::logout());
    EXPECT_EQ(kindOf(expectError<Data<UserInfoResponse>>(API::getUserInfo())), APIErrorCase::tokenWrongOrExpired);
    EXPECT_EQ(signOuts, 1);
}

TEST_F(APIEndpoints, ParameterErrorsCarryTheirDetails) {
    Error error = expectError<BaseResponse>(API::sendSms("", "1", SMSType::login));
    const APIError* api = APIError::from(error);
    ASSERT_TRUE(api);
    EXPECT_EQ(api->kind(), APIErrorCase::paraError);
    auto details = api->data();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->detail.at(0).loc, (std::vector<std::string>{"body", "mobile"}));
}

TEST_F(APIEndpoints, DevicesOfEveryKind) {
    signIn();
    auto registered = expectValue<Data<DeviceInitResponse>>(API::initDevice()).data;
    EXPECT_EQ(registered.status, "CONNECTED");
    DeviceInfo::setDeviceID(registered.deviceID);

    auto list = expectValue<Data<DevicesResponse>>(API::getDeviceList()).data;
    ASSERT_TRUE(list.currentDevice);
    EXPECT_EQ((*list.currentDevice)->deviceID, registered.deviceID);
    std::set<int64_t> platforms;
    for (const auto& device : list.bindedDevices)
        platforms.insert(device->platform);
    EXPECT_EQ(platforms, (std::set<int64_t>{1, 2, 3, 4, 5}));
    const auto laptop = std::find_if(list.bindedDevices.begin(), list.bindedDevices.end(),
                                     [](const auto& d) { return d->deviceID == "dev-win-02"; });
    ASSERT_NE(laptop, list.bindedDevices.end());
    ASSERT_EQ((*laptop)->participantsInfo.size(), 1u);
    EXPECT_EQ((*laptop)->participantsInfo[0].controlledTime, 125);
    EXPECT_EQ(list.othersSharedDevices.at(0).status.wrappedValue, DeviceStatus::connected);

    auto grouped = expectValue<Data<MyDeviceListResponse>>(API::getMyDeviceList()).data;
    EXPECT_EQ(grouped.currentDeviceId, registered.deviceID);
    EXPECT_EQ(grouped.mobileDevices.size(), 2u);
    EXPECT_EQ(grouped.tvDevices.size(), 1u);

    auto detail = expectValue<Data<DeviceDetailResponse>>(API::deviceDetail("dev-win-01")).data;
    EXPECT_EQ(detail.alias, "Studio PC");
    EXPECT_EQ(detail.details.at(0).at(0), "Model");
    auto renamed = expectValue<Data<DeviceModel>>(API::modifyDevice("dev-win-01", "Studio")).data;
    EXPECT_EQ(renamed.alias, "Studio");
    EXPECT_EQ(sharedDevService().hook().account().device("dev-win-01")->alias, "Studio");

    auto reboot = expectValue<Data<ApplicationPinResponse>>(API::devicereboot("dev-win-01")).data;
    EXPECT_FALSE(reboot.dappId);
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::devicereboot("dev-ios-01"))), APIErrorCase::deviceOffline);

    (void)expectValue<BaseResponse>(API::wakeOnLanInfo("192.168.1.20", "255.255.255.0", "aa:bb:cc:dd:ee:ff"));
    auto wake = expectValue<Data<JsonValue>>(API::wakeOnLanReq("dev-tv-01")).data;
    EXPECT_EQ(*wake.member("current_device_in_same_network")->boolean(), true);
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::wakeOnLanReq("dev-ios-01"))), APIErrorCase::wakeOnLanNoDevice);
    (void)expectValue<BaseResponse>(API::wakeOnLanMock("dev-tv-01", "192.168.1.30"));

    (void)expectValue<BaseResponse>(API::shareDeviceUnbind("share-02"));
    (void)expectValue<BaseResponse>(API::deviceUnbind("dev-tv-01"));
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::deviceDetail("dev-tv-01"))), APIErrorCase::deviceNotExist);
    (void)expectValue<BaseResponse>(API::triggerUpdate("dev-win-01", 1, "home", ""));
    DeviceInfo::setDeviceID(std::nullopt);
}

TEST_F(APIEndpoints, Rooms) {
    signIn();
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::joinRoom("dev-win-02", false))), APIErrorCase::deviceInControl);
    auto forced = expectValue<Data<JoinRoomResponse>>(API::joinRoom("dev-win-02", true)).data;
    EXPECT_FALSE(forced.token.empty());
    EXPECT_EQ(forced.signalingList, std::vector<std::string>{forced.signalingServer});
    EXPECT_EQ(forced.maxReconnectDeltaMs, 10000);
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::joinRoom("dev-ios-01", false))), APIErrorCase::deviceOffline);

    auto fresh = expectValue<Data<JoinRoomResponse>>(API::refetchToken(forced.token)).data;
    EXPECT_NE(fresh.token, forced.token);
    // The holder goes with the old token: the service keeps no trace of it.
    const auto holders = sharedDevService().hook().account().roomHolders;
    EXPECT_FALSE(holders.contains(forced.token));
    EXPECT_TRUE(holders.contains(fresh.token));
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::refetchToken(forced.token))), APIErrorCase::paraError);

    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::joinShareRoomByConnectID("482913706", "0000"))),
              APIErrorCase::passCodeError);
    auto assist = expectValue<Data<JoinRoomResponse>>(API::joinShareRoomByConnectID("482913706", "K7Q2M9X4")).data;
    EXPECT_EQ(assist.deviceName, "Studio PC");
    auto shared = expectValue<Data<JoinRoomResponse>>(API::joinShareRoomByShareID("share-01")).data;
    EXPECT_EQ(shared.shareId, "share-01");
    auto home = expectValue<Data<JoinRoomResponse>>(API::createRoom()).data;
    EXPECT_FALSE(home.token.empty());

    // A room alone makes no participant; one of another client is disconnected by its client id.
    EXPECT_TRUE(sharedDevService().hook().account().device("dev-win-01")->participants.empty());
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
        account.device("dev-win-01")->participants.push_back({"client-other", "dev-other", "Other", 1, 1, 5});
    });
    (void)expectValue<BaseResponse>(API::disconnectOne("dev-win-01", "client-other"));
    EXPECT_TRUE(sharedDevService().hook().account().device("dev-win-01")->participants.empty());
    (void)expectValue<BaseResponse>(API::disconnectAll("dev-win-02"));
    EXPECT_TRUE(sharedDevService().hook().account().device("dev-win-02")->participants.empty());
    (void)expectValue<BaseResponse>(API::roomUploadLog(""));
    (void)expectValue<BaseResponse>(API::roomUploadLog("collect-1"));
}

TEST_F(APIEndpoints, ThisMacCannotControlItself) {
    signIn();
    auto registered = expectValue<Data<DeviceInitResponse>>(API::initDevice()).data;
    DeviceInfo::setDeviceID(registered.deviceID);
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::joinRoom(registered.deviceID, true))),
              APIErrorCase::deviceCannotConnectSelf);
    DeviceInfo::setDeviceID(std::nullopt);
}

TEST_F(APIEndpoints, Applications) {
    signIn();
    auto all = expectValue<Data<ApplicationListResponse>>(API::getDeviceAppList("dev-win-01")).data;
    EXPECT_EQ(all.deviceAppList.size(), 10u);
    auto pinned = [&] {
        std::vector<std::string> ids;
        for (const auto& app :
             expectValue<Data<ApplicationListResponse>>(API::getAllPinApp("dev-win-01")).data.deviceAppList)
            ids.push_back(*app->dappId);
        return ids;
    };
    EXPECT_EQ(pinned(), (std::vector<std::string>{"d-1001", "d-1002", "d-1005", "d-1006", "d-1007", "d-1008"}));

    auto pin = expectValue<Data<ApplicationPinResponse>>(API::onPinDeviceApp("dev-win-01", "d-1003", "d-1005")).data;
    EXPECT_EQ(pin.dappId, "d-1003");
    EXPECT_TRUE(pin.pinedAt);
    // The replaced application gives up its place.
    EXPECT_EQ(pinned(), (std::vector<std::string>{"d-1001", "d-1002", "d-1003", "d-1006", "d-1007", "d-1008"}));
    (void)expectValue<Data<ApplicationPinResponse>>(API::unPinDeviceApp("dev-win-01", "d-1001", "d-1004"));
    EXPECT_EQ(pinned(), (std::vector<std::string>{"d-1004", "d-1002", "d-1003", "d-1006", "d-1007", "d-1008"}));

    auto batch = expectValue<Data<ApplicationListResponse>>(API::batchPinApp("dev-win-01", {"d-1003", "d-1001"})).data;
    ASSERT_EQ(batch.deviceAppList.size(), 2u);
    EXPECT_EQ(batch.deviceAppList[0]->dappId, "d-1003");
    EXPECT_EQ(pinned(), (std::vector<std::string>{"d-1003", "d-1001"}));

    auto launched =
        expectValue<Data<ApplicationPinResponse>>(API::actionForDeviceApp("dev-win-01", "d-1002", 1, "")).data;
    EXPECT_EQ(launched.appStatus, 1);
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::onPinDeviceApp("dev-win-01", "nope"))),
              APIErrorCase::objectNotExit);
}

// The demo desktop's applications cover what the launcher must handle: Chinese and accented names, six pinned,
// one without a program path, pictures at the service's own address.
TEST_F(APIEndpoints, TheDemoDesktopOffersAFullLauncher) {
    signIn();
    const auto apps =
        expectValue<Data<ApplicationListResponse>>(API::getDeviceAppList("dev-win-01")).data.deviceAppList;
    ASSERT_GE(apps.size(), 8u);
    size_t pinnedCount = 0, chinese = 0, accented = 0, withoutPath = 0;
    for (const auto& app : apps) {
        pinnedCount += app->pinedAt ? 1 : 0;
        chinese += includesChinese(app->name.value_or("")) ? 1 : 0;
        accented += app->name && app->name->find_first_of("\xC3") != std::string::npos ? 1 : 0;
        withoutPath += app->targetPath ? 0 : 1;
        ASSERT_TRUE(app->iconURL() && app->coverURL()) << *app->dappId;
        EXPECT_TRUE(app->iconURL()->starts_with(sharedDevService().address() + "/static/icons/")) << *app->dappId;
        EXPECT_TRUE(app->coverURL()->starts_with(sharedDevService().address() + "/static/covers/")) << *app->dappId;
    }
    EXPECT_EQ(pinnedCount, 6u);
    EXPECT_GE(chinese, 2u);
    EXPECT_GE(accented, 2u);
    EXPECT_EQ(withoutPath, 1u);
}

TEST_F(APIEndpoints, ConfigurationReleasesAndTools) {
    auto configures = expectValue<Data<ConfiguresResponse>>(API::configures({ConfigType::macFiletransfer})).data;
    ASSERT_TRUE(configures.fileTransferRes);
    EXPECT_TRUE(configures.fileTransferRes->enable);
    auto one = expectValue<Data<ConfiguresResponse>>(API::configure(ConfigType::macFiletransfer)).data;
    EXPECT_TRUE(one.fileTransferRes);
    auto limits = expectValue<Data<std::map<std::string, std::map<std::string, int64_t>>>>(
                      API::configures({ConfigType::appViewscreenLimit, ConfigType::eventReportLimit}))
                      .data;
    EXPECT_EQ(limits.at("app_viewscreen_limit").at("home"), 50);
    EXPECT_EQ(limits.at("event_report_limit").at("click_app"), -1);

    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::fetchForce())), APIErrorCase::appAreLatestVersion);
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
        account.release = DevServiceRelease{"https://127.0.0.1/Velkor-2.0.zip",
                                            "d41d8cd98f00b204e9800998ecf8427e",
                                            "2.0.0",
                                            200,
                                            {"Faster", "Smaller"}};
    });
    auto update = expectValue<Data<JsonValue>>(API::fetchForce()).data;
    EXPECT_EQ(*update.member("version_code")->integer(), 200);

    auto popups = expectValue<Data<JsonValue>>(API::popInfos("1.0.0")).data;
    ASSERT_EQ(popups.member("popups")->array()->size(), 3u);
    // Each page's picture is named at this service, which serves it.
    for (const auto& popup : *popups.member("popups")->array())
        EXPECT_TRUE(popup.member("img_url")->string()->starts_with(sharedDevService().address() + "/static/whatsnew/"));
    EXPECT_EQ(sharedDevService().hook().requests().back().query, "source_version=1.0.0");
    (void)expectValue<Data<JsonValue>>(API::popInfos());
    EXPECT_EQ(sharedDevService().hook().requests().back().query, "");
    (void)expectValue<Data<JsonValue>>(API::fetch());
    (void)expectValue<Data<JsonValue>>(API::fetchVersionInfo());
    (void)expectValue<Data<JsonValue>>(API::keyMapping());
    (void)expectValue<BaseResponse>(API::morvith());
    auto feedback = expectValue<Data<DravinResponse>>(API::feedbackConfigure()).data;
    EXPECT_TRUE(feedback.requestUrl);
    signIn();
    auto logs = expectValue<Data<DravinResponse>>(API::getDravinLogConfig()).data;
    EXPECT_FALSE(logs.token.empty());
}

TEST_F(APIEndpoints, AnUpdateOfferedFromAnInstallationIsAnsweredOnceAndNeverStored) {
    ScratchFolder installation;
    ScratchFolder::write(installation.path() / "bin/Velkor", "program");
    ASSERT_TRUE(sharedDevService().offerUpdateFrom(installation.path()));
    bool stored = true;
    sharedDevService().hook().updateAccount(
        [&](DevServiceAccount& account) { stored = account.toJSON().find("release") != std::string::npos; });
    EXPECT_FALSE(stored);

    auto update = expectValue<Data<JsonValue>>(API::fetchForce()).data;
    EXPECT_EQ(*update.member("version_name")->string(), "99.0.0");
    EXPECT_TRUE(update.member("url")->string()->starts_with(sharedDevService().address() + "/downloads/"));
    // The program the update installs asks again at its start: it is the latest now.
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::fetchForce())), APIErrorCase::appAreLatestVersion);
}

TEST_F(APIEndpoints, DeletingTheAccountNeedsTheCodeAndEndsEveryToken) {
    signIn();
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::userDelete("000000", "email"))),
              APIErrorCase::incorrectVerificationCode);
    const auto refused = sharedDevService().hook().requests().back();
    EXPECT_EQ(refused.method, "DELETE");
    EXPECT_EQ(refused.path, "/api/v1/user/");
    EXPECT_EQ(refused.query, "code=000000&verify_code_type=email");
    EXPECT_TRUE(refused.body.empty());
    (void)expectValue<BaseResponse>(API::userDelete("123456", "email"));
    EXPECT_TRUE(sharedDevService().hook().account().tokens.empty());
}

TEST_F(APIEndpoints, DownloadsAreNotSent) {
    Error error = expectError<BaseResponse>(API::fileDownLoad(sharedDevService().address() + "/x.zip", "x.zip"));
    EXPECT_TRUE(error.is(APIRequestError::domain, APIRequestError::downloadNotSupported));
    EXPECT_TRUE(sharedDevService().hook().requests().empty());
}

} // namespace
