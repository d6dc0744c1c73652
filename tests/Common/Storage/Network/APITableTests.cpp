#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIProvider.h"
#include "Common/Storage/Network/Environment.h"
#include "tests/Common/Storage/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

struct Row {
    API target;
    HTTPMethod method;
    std::string path;
    // "none", or the parameters as JSON text.
    std::string parameters;
};

std::vector<Row> table() {
    using M = HTTPMethod;
    return {
        {API::sendSms("5550100", "1", SMSType::login), M::post, "/api/v1/security/mobile/code",
         R"({"country_code":"1","mobile":"5550100","type":"login"})"},
        {API::sendEmailSms("a@b.c", SMSType::accountDeletion), M::post, "/api/v1/security/email/verification/code",
         R"({"address":"a@b.c","type":"account_deletion"})"},
        {API::smsLogin("5550100", "123456", "1"), M::post, "/api/v1/login/by_mobile",
         R"({"code":"123456","country_code":"1","mobile":"5550100"})"},
        {API::emailSmsLogin("a@b.c", "123456"), M::post, "/api/v1/login/by_email",
         R"({"address":"a@b.c","code":"123456"})"},
        {API::googleSignInAuth("idt"), M::post, "/api/v1/login/by_google_auth", R"({"id_token":"idt"})"},
        {API::emailVerification("a@b.c", "account_deletion"), M::post, "/api/v1/security/email/verification/code",
         R"({"address":"a@b.c","type":"account_deletion"})"},
        {API::modifyDevice("d1", "Den"), M::put, "/api/v1/device/d1", R"({"alias":"Den"})"},
        {API::deviceDetail("d1"), M::get, "/api/v1/device/d1/detail", "none"},
        {API::deviceUnbind("d1"), M::post, "/api/v1/device/d1/unbind", "none"},
        {API::shareDeviceUnbind("s1"), M::post, "/api/v1/device/share/s1/unbind", "none"},
        {API::devicereboot("d1"), M::post, "/api/v1/device/d1/reboot", "none"},
        {API::wakeOnLanReq("d1"), M::post, "/api/v1/device/d1/wake_on_lan/req", "none"},
        {API::wakeOnLanInfo("10.0.0.2", "255.255.255.0", "aa:bb"), M::post, "/api/v1/device/wake_on_lan/info",
         R"({"inner_ip":"10.0.0.2","mac":"aa:bb","subnet_mask":"255.255.255.0"})"},
        {API::wakeOnLanMock("d1", "10.0.0.3"), M::post, "/api/v1/device/mock/d1/wake_on_lan/info",
         R"({"ip":"10.0.0.3"})"},
        {API::joinRoom("d1", true), M::post, "/api/v1/room/join/by_device/d1", R"({"force_join":true})"},
        {API::disconnectAll("d1"), M::post, "/api/v1/room/clear/by_device/d1", R"({"device_id":"d1"})"},
        {API::disconnectOne("d1", "c1"), M::post, "/api/v1/room/clear/d1/c1", R"({"client_id":"c1","device_id":"d1"})"},
        {API::joinShareRoomByConnectID("482913706", "7391"), M::post, "/api/v1/room/join/share/by_code",
         R"({"connect_code":"7391","connect_id":"482913706"})"},
        {API::joinShareRoomByShareID("s1"), M::post, "/api/v1/room/join/share/s1", "none"},
        {API::refetchToken("t"), M::post, "/api/v1/room/join/refetch", R"({"token":"t"})"},
        {API::roomUploadLog("c9"), M::post, "/api/v1/room/notify/user_device/upload_log", R"({"collect_id":"c9"})"},
        {API::roomUploadLog(""), M::post, "/api/v1/room/notify/user_device/upload_log", "{}"},
        {API::userDelete("123456", "email"), M::delete_, "/api/v1/user/",
         R"({"code":"123456","verify_code_type":"email"})"},
        {API::configure(ConfigType::macFiletransfer), M::get, "/api/v1/tool/configure/mac_filetransfer_prd", "none"},
        {API::configures({ConfigType::macFiletransfer}), M::post, "/api/v1/tool/configures",
         R"({"configure_ids":["mac_filetransfer_prd"]})"},
        {API::configures({}), M::post, "/api/v1/tool/configures", R"({"configure_ids":[]})"},
        {API::configures({ConfigType::eventReportLimit, ConfigType::appViewscreenLimit}), M::post,
         "/api/v1/tool/configures", R"({"configure_ids":["event_report_limit","app_viewscreen_limit"]})"},
        {API::getDeviceAppList("d1"), M::get, "/api/v1/app/list/of/device/d1", "none"},
        {API::onPinDeviceApp("d1", "a1", "a2"), M::put, "/api/v1/app/a1/of/device/d1/pin",
         R"({"replace_dapp_id":"a2"})"},
        {API::onPinDeviceApp("d1", "a1", ""), M::put, "/api/v1/app/a1/of/device/d1/pin", "{}"},
        {API::onPinDeviceApp("d1", "a1"), M::put, "/api/v1/app/a1/of/device/d1/pin", "{}"},
        {API::unPinDeviceApp("d1", "a1", "a2"), M::delete_, "/api/v1/app/a1/of/device/d1/pin",
         R"({"replace_dapp_id":"a2"})"},
        {API::unPinDeviceApp("d1", "a1"), M::delete_, "/api/v1/app/a1/of/device/d1/pin", "{}"},
        {API::actionForDeviceApp("d1", "a1", 1, "x"), M::post, "/api/v1/app/a1/of/device/d1/action",
         R"({"app_action":1,"extra_info":"x"})"},
        {API::batchPinApp("d1", {"b", "a"}), M::post, "/api/v1/app/pin/of/device/d1",
         R"({"dapp_ids":["b","a"],"device_id":"d1"})"},
        {API::getAllPinApp("d1"), M::get, "/api/v1/app/pin/of/device/d1", "none"},
        {API::triggerUpdate("d1", 2, "home", "e"), M::post, "/api/v1/release/trigger/d1/update",
         R"({"extra":"e","scene":"home","type":2})"},
        {API::popInfos(), M::get, "/api/v1/release/fetch/popups/info", "{}"},
        {API::popInfos("1.2.0"), M::get, "/api/v1/release/fetch/popups/info", R"({"source_version":"1.2.0"})"},
        {API::fetch(), M::get, "/api/v1/release/fetch/download", "none"},
        {API::fetchForce(), M::get, "/api/v1/release/fetch/update/force", "none"},
        {API::feedbackConfigure(), M::get, "/api/v1/tool/feedback_3rd/configure", "none"},
        {API::getDeviceList(), M::get, "/api/v1/device/list", "none"},
        {API::getMyDeviceList(), M::get, "/api/v1/device/groups/of/my", "none"},
        {API::createRoom(), M::post, "/api/v1/room/create", "none"},
        {API::getUserInfo(), M::get, "/api/v1/user/info", "none"},
        {API::logout(), M::post, "/api/v1/user/logout", "none"},
        {API::morvith(), M::get, "/api/v1/event/report/batch", "none"},
        {API::keyMapping(), M::get, "/api/v1/tool/keymapping/list", "none"},
        {API::getDravinLogConfig(), M::get, "/api/v1/tool/dv/token/of/log/archive", "none"},
        {API::fetchVersionInfo(), M::get, "/api/v1/release/fetch/version/info", "{}"},
        {API::getUnreadMessage(), M::get, "/api/v1/message/summary", "none"},
        {API::getWebLoginTicket(), M::get, "/api/v1/user/ticket/for/wvlogin", "none"},
    };
}

TEST(APITable, EveryCaseHasItsMethodPathAndParameters) {
    std::set<API::Case> seen;
    for (const auto& row : table()) {
        SCOPED_TRACE(row.path);
        seen.insert(row.target.kind());
        EXPECT_EQ(row.target.method(), row.method);
        EXPECT_EQ(row.target.path(), row.path);
        const APITask task = row.target.task();
        if (row.parameters == "none") {
            EXPECT_EQ(task.kind, APITask::Kind::plain);
            continue;
        }
        ASSERT_EQ(task.kind, APITask::Kind::parameters);
        EXPECT_EQ(jsonText(JsonValue(task.parameters)), row.parameters);
        const bool inQuery = row.method == HTTPMethod::get || row.method == HTTPMethod::delete_;
        EXPECT_EQ(task.placement, inQuery ? APITask::Placement::urlQuery : APITask::Placement::jsonBody);
    }
    // Together with the two cases checked on their own below, the table covers every case.
    seen.insert(API::Case::initDevice);
    seen.insert(API::Case::fileDownLoad);
    EXPECT_EQ(seen.size(), size_t(API::kCaseCount));
}

TEST(APITable, OnlyTheWakeOnLanInformationGoesToTheIPv4Twin) {
    EXPECT_EQ(API::wakeOnLanInfo("a", "b", "c").baseURL(), Environment::ipv4BaseURL());
    EXPECT_EQ(API::getDeviceList().baseURL(), Environment::baseURL());
    EXPECT_EQ(API::fileDownLoad("https://cdn.example/x.zip", "x.zip").baseURL(), "https://cdn.example/x.zip");
    EXPECT_EQ(API::fileDownLoad("https://cdn.example/x.zip", "x.zip").path(), "");
    EXPECT_EQ(API::fileDownLoad("https://cdn.example/x.zip", "x.zip").task().kind, APITask::Kind::download);
}

TEST(APITable, PathArgumentsAreEncodedAsOneSegment) {
    EXPECT_EQ(API::deviceDetail("a/b?c#d e").path(), "/api/v1/device/a%2Fb%3Fc%23d%20e/detail");
    EXPECT_EQ(API::onPinDeviceApp("dev~1", "app_2.x-y").path(), "/api/v1/app/app_2.x-y/of/device/dev~1/pin");
    EXPECT_EQ(API::deviceDetail("é").path(), "/api/v1/device/%C3%A9/detail");
    EXPECT_FALSE(API::deviceDetail("a/b").validate());
}

TEST(APITable, SegmentsThatWouldMoveThePathAreRefused) {
    for (const auto& target : {API::deviceDetail(""), API::deviceDetail("."), API::deviceUnbind(".."),
                               API::disconnectOne("d1", ""), API::onPinDeviceApp("d1", "..")}) {
        auto error = target.validate();
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->is(APIRequestError::domain, APIRequestError::invalidPathArgument));
    }
}

TEST(APITable, RawValuesMatchExactly) {
    EXPECT_EQ(fromRawValue<ConfigType>("mac_filetransfer_prd"), ConfigType::macFiletransfer);
    EXPECT_EQ(fromRawValue<ConfigType>("iosConfig"), ConfigType::iosConfig);
    EXPECT_FALSE(fromRawValue<ConfigType>("IOSCONFIG"));
    EXPECT_EQ(fromRawValue<SMSType>("pay_psw_change"), SMSType::payPasswordChange);
    EXPECT_FALSE(fromRawValue<SMSType>("login "));
}

class APIRequestBuilding : public NetworkTest {};

TEST_F(APIRequestBuilding, InitDeviceSendsTheDescriptionOfThisComputer) {
    const APITask task = API::initDevice().task();
    ASSERT_EQ(task.kind, APITask::Kind::parameters);
    std::set<std::string> names;
    for (const auto& [name, value] : task.parameters)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"name", "client_id", "system_id", "system_version", "cpu", "memory",
                                            "model_identifier", "model", "model_number", "system_name", "os", "mac",
                                            "resolution", "video", "dpi"}));
    EXPECT_TRUE(task.parameters.at("video").array());
    EXPECT_TRUE(task.parameters.at("dpi").integer());
}

TEST_F(APIRequestBuilding, BodyAndQueryPlacement) {
    auto upload = APIProvider::buildRequest(API::roomUploadLog(""));
    EXPECT_EQ(upload.body, "{}");
    EXPECT_EQ(upload.headers.at("Content-Type"), "application/json");
    EXPECT_EQ(upload.url, Environment::baseURL() + "/api/v1/room/notify/user_device/upload_log");

    auto remove = APIProvider::buildRequest(API::userDelete("12 34&", "email"));
    EXPECT_FALSE(remove.body);
    EXPECT_EQ(remove.url, Environment::baseURL() + "/api/v1/user/?code=12%2034%26&verify_code_type=email");

    auto unpin = APIProvider::buildRequest(API::unPinDeviceApp("d1", "a1", ""));
    EXPECT_EQ(unpin.url, Environment::baseURL() + "/api/v1/app/a1/of/device/d1/pin");
    EXPECT_FALSE(unpin.body);

    auto plain = APIProvider::buildRequest(API::createRoom());
    EXPECT_FALSE(plain.body);
    EXPECT_FALSE(plain.headers.contains("Content-Type"));
}

} // namespace
