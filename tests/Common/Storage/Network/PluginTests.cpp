#include "Common/Storage/Network/APIProvider.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Storage/Network/Plugins/CreateRoomPlugin.h"
#include "Common/Storage/Network/Plugins/LogPlugin.h"
#include "Common/Storage/Network/Plugins/SignPlugin.h"
#include "Common/Storage/Network/Plugins/UpdatePlugin.h"
#include "tests/Common/Storage/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <typeinfo>

namespace {

class Plugins : public NetworkTest {
protected:
    void signIn(std::optional<std::string> token) {
        APIUserSession::install({.token = [token] { return token; }, .signOutEverywhere = [this] { ++signOuts; }});
    }

    static HTTPClient::Result reply(std::string body, int status = 200) {
        return HTTPResponse{status, {}, std::move(body)};
    }

    int signOuts = 0;
};

TEST_F(Plugins, AreAppliedInTheirOrder) {
    const auto plugins = APIProvider::defaultPlugins();
    ASSERT_EQ(plugins.size(), 4u);
    const auto& log = *plugins[0];
    const auto& update = *plugins[1];
    const auto& sign = *plugins[2];
    const auto& createRoom = *plugins[3];
    EXPECT_EQ(typeid(log), typeid(LogPlugin));
    EXPECT_EQ(typeid(update), typeid(UpdatePlugin));
    EXPECT_EQ(typeid(sign), typeid(SignPlugin));
    EXPECT_EQ(typeid(createRoom), typeid(CreateRoomPlugin));
}

TEST_F(Plugins, OnlyTheForcedUpdateCheckAndRoomCreationChangeTheTimeOut) {
    APIProvider provider(nullptr, APIProvider::defaultPlugins());
    EXPECT_EQ(provider.prepare(API::fetchForce()).timeout, UpdatePlugin::kTimeout);
    EXPECT_EQ(UpdatePlugin::kTimeout, 1.0);
    EXPECT_EQ(provider.prepare(API::createRoom()).timeout, 30.0);
    EXPECT_FALSE(provider.prepare(API::fetch()).timeout);
    EXPECT_FALSE(provider.prepare(API::getDeviceList()).timeout);
    EXPECT_FALSE(provider.prepare(API::joinRoom("d1", false)).timeout);
}

TEST_F(Plugins, TokenRefusedWhileSignedInSignsOut) {
    signIn("t");
    LogPlugin().inspectResult(reply(R"({"code":1120,"msg":"expired"})"), API::getDeviceList());
    EXPECT_EQ(signOuts, 1);
}

TEST_F(Plugins, EverythingElseLeavesTheUserSignedIn) {
    signIn("t");
    const HTTPClient::Result others[] = {
        reply(R"({"code":1001,"msg":"bad"})"),
        reply(R"({"code":0,"msg":"ok"})"),
        reply(R"({"code":"1120","msg":"text code"})"),
        reply(R"({"code":1120})"),
        reply("<html>1120</html>", 502),
        HTTPClientError::make(HTTPClientError::timedOut),
    };
    for (const auto& result : others)
        LogPlugin().inspectResult(result, API::getDeviceList());
    EXPECT_EQ(signOuts, 0);

    signIn(std::nullopt);
    LogPlugin().inspectResult(reply(R"({"code":1120,"msg":"expired"})"), API::getDeviceList());
    EXPECT_EQ(signOuts, 0);
}

TEST_F(Plugins, AnEmptyStoredTokenStillCountsAsSignedIn) {
    signIn("");
    LogPlugin().inspectResult(reply(R"({"code":1120,"msg":"expired","data":null})", 401), API::getUserInfo());
    EXPECT_EQ(signOuts, 1);
}

} // namespace
