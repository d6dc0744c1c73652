#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Module/DeviceAssist/ViewModel/DeviceAssistViewModel.h"
#include "Platform/Keychain.h"
#include "Platform/Preferences.h"
#include "Platform/Reachability.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"

namespace {

using State = streamer::ConnectionControllerRoomState;

class RecordingPage final : public DeviceAssistPage {
public:
    void setConnecting(bool connecting) override { events.push_back(connecting ? "spinner" : "idle"); }
    void historyDidChange(bool show) override { events.push_back(show ? "history shown" : "history hidden"); }
    std::vector<std::string> events;
};

class DeviceAssistViewModelTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        Preferences::setStandard(preferences);
        Keychain::setShared(keychain);
        KeyValueStorageManager::resetSharedForTesting();
        Reachability::setProbe([this] { return reachable; });
        DeviceAssistEnvironment environment;
        environment.focusControlWindow = [this](const std::string& id) {
            focused.push_back(id);
            return std::ranges::count(openWindows, id) > 0;
        };
        environment.openControlWindow = [this](const ConnectDeviceInput& input) {
            opened.push_back(input);
            openWindows.push_back(*input.deviceId);
        };
        environment.showAlert = [this](const std::string& title, const std::string& message) {
            alerts.push_back(title + " | " + message);
        };
        environment.userId = [this] { return userId; };
        model = std::make_shared<DeviceAssistViewModel>(environment);
        model->containerController = page;
    }
    void TearDown() override {
        model.reset();
        ControllerRoomManager::shared().signOut();
        settle();
        Reachability::setProbe(nullptr);
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
        KeyValueStorageManager::resetSharedForTesting();
        RoomTest::TearDown();
    }

    // The join by code answered, the engine login started.
    void answerJoin() {
        ASSERT_EQ(service.requests.size(), 1u);
        service.answer(0, FakeRoomService::room("assist-token"));
        settle();
    }
    void reportRoomState(State state) {
        engine().controllerRoomState(static_cast<uint32_t>(model->room()->connectionHandle()), static_cast<int>(state),
                                     0);
        settle();
    }

    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<RecordingPage> page = std::make_shared<RecordingPage>();
    std::shared_ptr<DeviceAssistViewModel> model;
    std::vector<std::string> focused;
    std::vector<std::string> openWindows;
    std::vector<ConnectDeviceInput> opened;
    std::vector<std::string> alerts;
    std::optional<std::string> userId = "u1";
    bool reachable = true;
};

TEST_F(DeviceAssistViewModelTest, AJoinByCodeOpensOneAssistWindowOnceTheRoomIsLoggedIn) {
    model->startAssistance("123456789", "ABCD1234");
    EXPECT_EQ(page->events, std::vector<std::string>{"spinner"});
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].target.path(), "/api/v1/room/join/share/by_code");
    answerJoin();
    EXPECT_TRUE(opened.empty()) << "fulfilled before the engine reported the room logged in";

    reportRoomState(State::loggedIn);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].deviceId, "123456789");
    EXPECT_EQ(opened[0].connectType, ControllerConnectRoomType::assist);
    EXPECT_EQ(opened[0].enterSource, EnterSourceType::assistance);
    EXPECT_EQ(opened[0].roomManager.lock(), model->room());
    ASSERT_TRUE(opened[0].deviceInfo);
    EXPECT_EQ(opened[0].deviceInfo->platform, 4);
    EXPECT_EQ(page->events, (std::vector<std::string>{"spinner", "idle", "history shown"}));
    EXPECT_EQ(AssistanceHistoryManager::historyList("u1"), std::vector<std::string>{"123456789"});
    EXPECT_EQ(AssistanceHistoryManager::loadDeviceCodes().at("123456789"), "ABCD1234");
    EXPECT_TRUE(model->room()->roomRegisterDelegateBoxs().empty()) << "only the session listens from now on";
    EXPECT_TRUE(alerts.empty());

    // The same id again only brings its window forward.
    model->startAssistance("123456789", "ABCD1234");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(page->events.size(), 3u);
}

TEST_F(DeviceAssistViewModelTest, NobodySignedInStillOpensTheWindowAndRecordsNothing) {
    userId.reset();
    model->startAssistance("123456789", "ABCD1234");
    answerJoin();
    reportRoomState(State::loggedIn);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(page->events.back(), "history hidden");
    EXPECT_TRUE(KeyValueStorageManager::shared().assistanceCodeList.get().empty());
}

TEST_F(DeviceAssistViewModelTest, ARejectedJoinShowsTheServiceMessageAndRecordsNothing) {
    model->startAssistance("123456789", "WRONG000");
    service.fail(0, FakeRoomService::serviceError(2002));
    settle();
    EXPECT_EQ(page->events, (std::vector<std::string>{"spinner", "idle"}));
    EXPECT_EQ(alerts, std::vector<std::string>{"Notice | service says no。"});
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(AssistanceHistoryManager::hasHistory("u1"));
}

TEST_F(DeviceAssistViewModelTest, ARoomLoggedOutWhileConnectingStopsTheSpinnerWithoutAnAlert) {
    model->startAssistance("123456789", "ABCD1234");
    answerJoin();
    reportRoomState(State::logOut);
    EXPECT_EQ(page->events, (std::vector<std::string>{"spinner", "idle"}));
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(opened.empty());
}

TEST(DeviceAssistFailureAlertTest, TitleAndMessageFollowTheError) {
    auto serviceError = [](int64_t code, std::optional<std::string> msg) {
        HTTPResponse reply;
        reply.statusCode = 200;
        reply.body = R"({"code":)" + std::to_string(code) + (msg ? R"(,"msg":")" + *msg + "\"" : "") + "}";
        return APIError::make(code, msg.value_or(""), reply)->toError();
    };
    const std::string network = "Network Unavailable";
    const std::string check = "Check your network connection and try again.";
    struct Case {
        const char* name;
        Error error;
        bool reachable;
        std::string title;
        std::string message;
    };
    const Case cases[] = {
        {"service message", serviceError(2002, "设备码错误"), true, "Notice", "设备码错误。"},
        {"ends in a full stop", serviceError(2002, "设备码错误。"), true, "Notice", "设备码错误。"},
        {"code without message", serviceError(1131, std::nullopt), true, "Notice", "连接异常，错误码：1131。"},
        {"transport failure", HTTPClientError::make(HTTPClientError::cannotConnect), true, network, check},
        {"network down", Error("Other", 1, "odd"), false, network, check},
        {"network down, service code", serviceError(2002, "设备码错误"), false, network, "设备码错误。"},
        {"anything else", Error("Other", 1, "odd"), true, "Notice", "odd。"},
        {"an English sentence", Error("Other", 1, "Try again."), true, "Notice", "Try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto alert = DeviceAssistViewModel::failureAlert(c.error, c.reachable);
        EXPECT_EQ(alert.title, c.title);
        EXPECT_EQ(alert.message, c.message);
    }
}

} // namespace
