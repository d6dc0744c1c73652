// Joining another device by its code: what is sent, what opens, what is remembered and what is shown.

#include "Common/Common/ShellWindow.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Storage/UserManager.h"
#include "Module/Home/ViewModel/ConnectOtherViewModel.h"
#include "Platform/Keychain.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"
#include "Resources/Localizable.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An open control window as the program lists it; only its session's code matters here.
class OpenControlWindow final : public ControlWindowControllerRef {
public:
    OpenControlWindow(std::optional<std::string> connectID, bool hasSession)
        : connectID_(std::move(connectID)), hasSession_(hasSession) {}
    ShellWindow* window() const override { return nullptr; }
    std::string typeName() const override { return "ControlDeviceWindowController"; }
    void close() override {}
    void showWindow() override {}
    bool hasConnectManager() const override { return hasSession_; }
    std::optional<std::string> deviceId() const override { return std::nullopt; }
    std::optional<std::string> connectID() const override { return connectID_; }
    ControlWindowTabs* tabs() override { return nullptr; }
    void releaseAllKey() override {}

private:
    std::optional<std::string> connectID_;
    bool hasSession_;
};

class ConnectOtherViewModelTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(std::make_shared<FakePreferences>());
        Keychain::setShared(std::make_shared<FakeKeychain>());
        UserManager::resetSharedForTesting();
        UserManager::shared().userID.set(std::string("10001"));

        ConnectOtherEnvironment environment;
        environment.joinByCode = [this](const std::string& id, const std::string& code) {
            requests.emplace_back(id, code);
            auto [promise, resolver] = Promise<JoinRoomResponse>::pending();
            pending.push_back(resolver);
            return promise;
        };
        environment.networkReachable = [this] { return reachable; };
        environment.controlWindows = [this] { return windows; };
        environment.openControlWindow = [this](const ConnectDeviceInput& input) {
            opened.push_back(input);
            shown.push_back("window");
        };
        environment.dataEvent = [this](std::string_view id, const std::vector<StatisticsParam>& params,
                                       const std::optional<Error>& error) {
            std::string line(id);
            for (const auto& param : params)
                line += " " + param.key.rawValue + "=" + param.value.description();
            if (error)
                line += " !" + error->description();
            events.push_back(line);
        };
        model = ConnectOtherViewModel::make(environment);
        model->hideError = [this] { shown.push_back("hideError"); };
        model->showError = [this](const std::optional<std::string>& message) {
            shown.push_back("error " + message.value_or("(default)"));
        };
        model->showLoading = [this] { shown.push_back("loading"); };
        model->hideLoading = [this] { shown.push_back("loaded"); };
        model->didConnect = [this] { shown.push_back("closePage"); };
    }
    void TearDown() override {
        model.reset();
        pending.clear();
        testLoop().drain();
        UserManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
    }
    void answer(const JoinRoomResponse& reply) {
        pending.front().fulfill(reply);
        pending.erase(pending.begin());
        testLoop().drain();
    }
    void fail(const Error& error) {
        pending.front().reject(error);
        pending.erase(pending.begin());
        testLoop().drain();
    }
    static JoinRoomResponse reply() {
        JoinRoomResponse r;
        r.token = "room-token";
        r.shareId = "share-77";
        return r;
    }

    std::shared_ptr<ConnectOtherViewModel> model;
    std::vector<std::pair<std::string, std::string>> requests;
    std::vector<Resolver<JoinRoomResponse>> pending;
    std::vector<std::shared_ptr<ControlWindowControllerRef>> windows;
    std::vector<ConnectDeviceInput> opened;
    std::vector<std::string> shown;
    std::vector<std::string> events;
    bool reachable = true;
};

TEST_F(ConnectOtherViewModelTest, GroupedCodeIsSentWithoutBlanksAndRememberedAsShown) {
    model->connect("123 456 789", " 1 234");
    ASSERT_THAT(requests, ElementsAre(std::pair<std::string, std::string>{"123456789", "1234"}));
    EXPECT_THAT(shown, ElementsAre("hideError", "loading"));
    EXPECT_TRUE(model->isConnecting());

    answer(reply());
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), ElementsAre("123 456 789"));
    ASSERT_EQ(opened.size(), 1u);
    const auto& input = opened.front();
    EXPECT_EQ(input.connectID, "123456789");
    EXPECT_EQ(input.sharedId, "share-77");
    ASSERT_TRUE(input.roomInfo);
    EXPECT_EQ(input.roomInfo->token, "room-token");
    EXPECT_EQ(input.deviceId, std::nullopt);
    EXPECT_EQ(input.enterSource, EnterSourceType::desktop);
    EXPECT_EQ(input.connectType, ControllerConnectRoomType::control);
    EXPECT_FALSE(input.forceJoin);
    // The window opens before the page steps aside.
    EXPECT_THAT(shown, ElementsAre("hideError", "loading", "loaded", "window", "closePage"));
    EXPECT_THAT(events, ElementsAre("connect_new_device", "connect_other_device connect_id=123456789",
                                    "connect_other_device_success connect_id=123456789"));
    EXPECT_FALSE(model->isConnecting());
}

TEST_F(ConnectOtherViewModelTest, AnOpenWindowForTheCodeShowsTheDuplicateMessageAndSendsNothing) {
    windows = {nullptr, std::make_shared<OpenControlWindow>("123456789", false),
               std::make_shared<OpenControlWindow>("555000111", true),
               std::make_shared<OpenControlWindow>("123456789", true)};
    model->connect("123 456 789", "1234");
    EXPECT_THAT(requests, IsEmpty());
    EXPECT_THAT(shown, ElementsAre("hideError", "loading", "loaded",
                                   "error " + Localizable::HomeView::RemoteHelp::connectExist()));
    EXPECT_THAT(events, ElementsAre("connect_new_device", "connect_other_device connect_id=123456789"));
    EXPECT_FALSE(model->isConnecting());
}

TEST_F(ConnectOtherViewModelTest, WindowsWithoutASessionOrOfAnotherCodeDoNotBlock) {
    windows = {nullptr, std::make_shared<OpenControlWindow>("123456789", false),
               std::make_shared<OpenControlWindow>("555000111", true)};
    model->connect("123456789", "1234");
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ConnectOtherViewModelTest, FailuresShowTheirMessageAndLeaveEverythingAsItWas) {
    const std::string network = Localizable::Error::networkNotAvailable();
    struct Case {
        const char* name;
        bool reachable;
        Error error;
        std::string expected;
    };
    const Case cases[] = {
        {"service error", true, APIError::make(4002, "The pass code is incorrect")->toError(),
         "The pass code is incorrect"},
        {"unreachable", false, APIError::make(4002, "The pass code is incorrect")->toError(), network},
        {"transport failure", true, HTTPClientError::make(HTTPClientError::cannotConnect), network},
        {"timed out", true, HTTPClientError::make(HTTPClientError::timedOut), network},
    };
    for (const auto& c : cases) {
        shown.clear();
        events.clear();
        reachable = c.reachable;
        model->connect("105 827 364", "999");
        fail(c.error);
        EXPECT_THAT(shown, ElementsAre("hideError", "loading", "loaded", "error " + c.expected)) << c.name;
        ASSERT_EQ(events.size(), 3u) << c.name;
        EXPECT_EQ(events.back(), "connect_other_device_fail connect_id=105827364 !" + c.error.description()) << c.name;
        EXPECT_FALSE(model->isConnecting()) << c.name;
    }
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), IsEmpty());
}

TEST_F(ConnectOtherViewModelTest, OneAttemptAtATime) {
    model->connect("123456789", "1234");
    model->connect("123456789", "1234");
    EXPECT_EQ(requests.size(), 1u);
    answer(reply());
    EXPECT_EQ(opened.size(), 1u);
    // Once it has ended, a new attempt may start.
    model->connect("555000111", "1");
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(ConnectOtherViewModelTest, AReplyAfterThePanelHasGoneOpensNothing) {
    model->connect("123456789", "1234");
    auto resolver = pending.front();
    pending.clear();
    model.reset();
    resolver.fulfill(reply());
    testLoop().drain();
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), IsEmpty());
}

} // namespace
