#include "Common/Common/Tracker/TrackerLog+Events.h"
#include "Common/Common/Tracker/TrackerLog.h"

#include <gtest/gtest.h>

using Map = Pindle::AnyValue::Map;

namespace {

TrackerLog::PublicParameterSources signedIn() {
    TrackerLog::PublicParameterSources sources;
    sources.deviceID = "dev-1";
    sources.userID = "user-1";
    sources.email = "a@b.c";
    sources.channel = "gw";
    sources.versionCode = "45";
    sources.versionName = "1.2.0";
    sources.networkReachable = true;
    sources.connectionType = NetworkInterfaceType::wifi;
    sources.osVersion = "12.0.0";
    sources.languageCode = "en";
    sources.regionCode = "us";
    return sources;
}

} // namespace

TEST(TrackerPublicParameters, SignedInOverWifi) {
    EXPECT_EQ(TrackerLog::makePublicParameters(signedIn()), (Map{{"velkor_device_id", "dev-1"},
                                                                 {"velkor_user_id", "user-1"},
                                                                 {"user_mail", "a@b.c"},
                                                                 {"user_status", "login"},
                                                                 {"app_channel", "gw"},
                                                                 {"app_version_code", "45"},
                                                                 {"app_version_name", "1.2.0"},
                                                                 {"network_type", "wifi"},
                                                                 {"device_type", "desktop"},
                                                                 {"device_platform", "Mac"},
                                                                 {"device_os_version", "12.0.0"},
                                                                 {"device_language", "en-US"}}));
}

TEST(TrackerPublicParameters, SignedOutLeavesTheUserOut) {
    auto sources = signedIn();
    sources.userID.reset();
    sources.email.reset();
    sources.deviceID.reset();
    const Map parameters = TrackerLog::makePublicParameters(sources);
    EXPECT_EQ(parameters.count("velkor_user_id"), 0u);
    EXPECT_EQ(parameters.count("user_mail"), 0u);
    EXPECT_EQ(parameters.count("velkor_device_id"), 0u);
    EXPECT_EQ(parameters.at("user_status"), Pindle::AnyValue("guest"));
}

TEST(TrackerPublicParameters, NetworkTypes) {
    const std::tuple<bool, NetworkInterfaceType, const char*> cases[] = {
        {false, NetworkInterfaceType::wifi, "unavailable"},      {true, NetworkInterfaceType::cellular, "cellular"},
        {true, NetworkInterfaceType::wiredEthernet, "ethernet"}, {true, NetworkInterfaceType::loopback, "unknown"},
        {true, NetworkInterfaceType::other, "unknown"},
    };
    for (const auto& [reachable, type, expected] : cases) {
        auto sources = signedIn();
        sources.networkReachable = reachable;
        sources.connectionType = type;
        EXPECT_EQ(TrackerLog::makePublicParameters(sources).at("network_type"), Pindle::AnyValue(expected));
    }
}

TEST(TrackerPublicParameters, DeviceLanguage) {
    const std::tuple<std::optional<std::string>, std::optional<std::string>, const char*> cases[] = {
        {"EN", "gb", "en-GB"},
        {std::nullopt, "DE", "none-DE"},
        {"en", std::nullopt, "en-NONE"},
    };
    for (const auto& [language, region, expected] : cases) {
        auto sources = signedIn();
        sources.languageCode = language;
        sources.regionCode = region;
        EXPECT_EQ(TrackerLog::makePublicParameters(sources).at("device_language"), Pindle::AnyValue(expected));
    }
}

TEST(TrackerEvents, NamesAndParametersComeFromTheCases) {
    EXPECT_EQ(LaunchEvent(LaunchEvent::app_open{}).eventName(), "app_open");
    EXPECT_TRUE(LaunchEvent(LaunchEvent::app_open{}).eventParams().empty());
    const LoginEvent fail(LoginEvent::login_fail{"google", "service", 1120, "expired"});
    EXPECT_EQ(fail.eventName(), "login_fail");
    EXPECT_EQ(fail.eventParams(), (Map{{"login_type", "google"},
                                       {"error_platform", "service"},
                                       {"error_code", 1120},
                                       {"error_message", "expired"}}));
    const RemoteControlEvent end(RemoteControlEvent::client_connect_end{42});
    EXPECT_EQ(end.eventName(), "client_connect_end");
    EXPECT_EQ(end.eventParams(), (Map{{"connect_duration", 42}}));
}
