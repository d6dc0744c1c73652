#include "AppDelegate/UpdaterArguments.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Tools/JsonCodable.h"
#include "Common/Tools/JsonValue.h"
#include "tests/AppDelegate/ShellTestFixture.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

using testing::ElementsAre;

namespace {

CheckUpdateResponse release(std::optional<std::vector<std::string>> changeLogs = std::vector<std::string>{"a", "b",
                                                                                                          "c"}) {
    return {"https://downloads.test/Velkor-2.0.tar.gz", "0123456789abcdef0123456789abcdef", "2.0.0", -3,
            std::move(changeLogs)};
}

class Update : public ShellTest {
protected:
    // The identity file the updater was pointed at.
    JsonValue identity(const std::string& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        auto parsed = JsonValue::parse(ScratchFolder::read(path));
        EXPECT_TRUE(parsed.ok());
        return parsed.ok() ? *parsed : JsonValue();
    }
};

TEST_F(Update, AReleaseStartsTheUpdaterWithItsElevenPairsInOrder) {
    user->userID.set("user-7");
    DeviceInfo::setDeviceID("device-9");
    updateReplies.push_back(release());
    auto result = make().checkUpdate();
    testLoop().drain();

    ASSERT_TRUE(result.value());
    EXPECT_TRUE(*result.value());
    ASSERT_EQ(workspace->requests.size(), 1u);
    const auto& request = workspace->requests[0];
    EXPECT_EQ(request.application, programFolder / "VelkorUpdater");
    const auto& arguments = request.configuration.arguments;
    ASSERT_EQ(arguments.size(), 22u);
    const std::string identityPath = arguments[19];
    EXPECT_THAT(arguments,
                ElementsAre("changeLog", "a\nb\nc", "appFolder", programFolder.string() + "/", "appPath",
                            (programFolder / "Velkor").string(), "appName", "Velkor", "url",
                            "https://downloads.test/Velkor-2.0.tar.gz", "md5", "0123456789abcdef0123456789abcdef",
                            "host", "https://service.test", "versionName", "2.0.0", "versionCode", "-3", "userID",
                            identityPath, "deviceID", identityPath));
    // The ids are not on the command line but in a file only this user can read.
    const auto ids = identity(identityPath);
    ASSERT_TRUE(ids.object());
    EXPECT_EQ(*ids.member("userID")->string(), "user-7");
    EXPECT_EQ(*ids.member("deviceID")->string(), "device-9");
    EXPECT_TRUE(request.configuration.activates);
    EXPECT_FALSE(request.configuration.createsNewApplicationInstance);
    EXPECT_FALSE(request.configuration.hides);
}

TEST_F(Update, ChangeLogAndIdsHaveTheirEmptyForms) {
    for (const auto& logs : {std::optional<std::vector<std::string>>(), std::optional(std::vector<std::string>{})})
        EXPECT_EQ(UpdaterArguments::changeLog(release(logs)), "");
    EXPECT_EQ(UpdaterArguments::appFolder("/opt/Velkor"), "/opt/");
    EXPECT_EQ(UpdaterArguments::appFolder("/Velkor"), "/");

    updateReplies.push_back(release(std::nullopt));
    auto result = make().checkUpdate();
    testLoop().drain();
    ASSERT_EQ(workspace->requests.size(), 1u);
    const auto ids = identity(workspace->requests[0].configuration.arguments[19]);
    EXPECT_EQ(*ids.member("userID")->string(), "");
    EXPECT_EQ(*ids.member("deviceID")->string(), "");
}

TEST_F(Update, AReplyWithoutAVersionNameIsNoRelease) {
    EXPECT_FALSE(json::decode<CheckUpdateResponse>(R"({"url":"u","md5":"m","version_code":3})").ok());
    auto decoded = json::decode<CheckUpdateResponse>(R"({"url":"u","md5":"m","version_name":"2","version_code":3,
                                                         "change_logs":null})");
    ASSERT_TRUE(decoded.ok());
    EXPECT_FALSE(decoded->changeLogs);
}

TEST_F(Update, TheCurrentVersionCodeMeansNoUpdaterAndNoLogLine) {
    updateReplies.push_back(serviceError(1151));
    auto result = make().checkUpdate();
    testLoop().drain();
    ASSERT_TRUE(result.value());
    EXPECT_FALSE(*result.value());
    EXPECT_TRUE(workspace->requests.empty());
    EXPECT_TRUE(log.matching("检查更新失败").empty());
}

TEST_F(Update, OtherFailuresAreLoggedAndPassedOn) {
    updateReplies.push_back(serviceError(1001));
    auto result = make().checkUpdate();
    testLoop().drain();
    ASSERT_TRUE(result.error());
    EXPECT_EQ(result.error()->code(), 1001);
    EXPECT_EQ(log.matching("检查更新失败:refused").size(), 1u);
}

TEST_F(Update, AnUpdaterThatCannotStartIsAnOpenError) {
    workspace->failure = WorkspaceError::make(WorkspaceError::notFound, "no such program");
    updateReplies.push_back(release());
    auto result = make().checkUpdate();
    testLoop().drain();
    ASSERT_TRUE(result.error());
    EXPECT_TRUE(
        result.error()->is(AppDelegate::CheckUpdateError::domain, AppDelegate::CheckUpdateError::openUpdaterError));
    ASSERT_NE(result.error()->underlying(), nullptr);
    EXPECT_EQ(result.error()->underlying()->code(), WorkspaceError::notFound);
    // The identity file does not outlive a launch that failed.
    EXPECT_FALSE(std::filesystem::exists(workspace->requests[0].configuration.arguments[19]));
}

TEST_F(Update, AnUpdaterStillRunningIsBroughtForwardAndTheSecondRequestsIdentityFileGoes) {
    updateReplies.push_back(release());
    updateReplies.push_back(release());
    auto& shell = make();
    auto first = shell.checkUpdate();
    testLoop().drain();
    auto second = shell.checkUpdate();
    testLoop().drain();
    ASSERT_TRUE(first.value() && second.value());
    ASSERT_EQ(workspace->requests.size(), 2u);
    const std::string firstFile = workspace->requests[0].configuration.arguments[19];
    const std::string secondFile = workspace->requests[1].configuration.arguments[19];
    ASSERT_NE(firstFile, secondFile);
    // The running updater (the same process answered both) reads the first file; nothing reads the second.
    EXPECT_TRUE(std::filesystem::exists(firstFile));
    EXPECT_FALSE(std::filesystem::exists(secondFile));

    // An updater started anew reads its own file.
    workspace->processID = 4343;
    updateReplies.push_back(release());
    auto third = shell.checkUpdate();
    testLoop().drain();
    ASSERT_EQ(workspace->requests.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(workspace->requests[2].configuration.arguments[19]));
}

TEST_F(Update, WithoutAKnownProgramPathTheUpdaterCannotBeFound) {
    services.programPath.clear();
    updateReplies.push_back(release());
    auto result = make().checkUpdate();
    testLoop().drain();
    ASSERT_TRUE(result.error());
    EXPECT_TRUE(result.error()->is(AppDelegate::CheckUpdateError::domain, AppDelegate::CheckUpdateError::pathError));
    EXPECT_TRUE(workspace->requests.empty());
}

TEST_F(Update, AtLaunchAFailingCheckIsTriedThreeTimesTwoSecondsApartThenTheWindowIsShown) {
    updateReplies = {networkError(), networkError(), networkError()};
    make().update(true);
    testLoop().drain();
    EXPECT_TRUE(rootControllers.empty());
    testLoop().advance(2);
    testLoop().advance(2);
    EXPECT_THAT(updateCheckTimes, ElementsAre(0.0, 2.0, 4.0));
    ASSERT_EQ(rootControllers.size(), 1u);
    EXPECT_EQ(rootControllers[0]->shown, 1);
    EXPECT_EQ(log.matching("强制更新失败：could not connect").size(), 1u);
}

TEST_F(Update, AtLaunchACurrentVersionAsksOnceAndShowsTheWindow) {
    updateReplies = {serviceError(1151)};
    make().update(true);
    testLoop().advance(10);
    EXPECT_EQ(updateCheckTimes.size(), 1u);
    ASSERT_EQ(rootControllers.size(), 1u);
    EXPECT_EQ(rootControllers[0]->shown, 1);
    EXPECT_TRUE(log.matching("强制更新失败").empty());
}

TEST_F(Update, AStartedUpdaterLeavesTheProgramWithoutWindowsInTheBackground) {
    updateReplies = {release()};
    make().setupStatusItem();
    delegate->update(true);
    testLoop().drain();
    ASSERT_EQ(rootControllers.size(), 1u);
    EXPECT_EQ(rootControllers[0]->shown, 0);
    EXPECT_FALSE(rootControllers[0]->window()->isVisible());
    EXPECT_FALSE(rootControllers[0]->window()->isMiniaturized());
    EXPECT_EQ(app->policy, ActivationPolicy::accessory);
    EXPECT_EQ(eventsNamed("alert_update").size(), 1u);
}

// Without a status area nothing would lead back to the program once the updater's window is closed: the main
// window waits minimised instead.
TEST_F(Update, WithoutAStatusAreaAStartedUpdaterLeavesTheMainWindowMinimised) {
    statusItem->available = false;
    for (const bool forStart : {true, false}) {
        SCOPED_TRACE(forStart ? "at launch" : "asked for the window");
        updateReplies = {release()};
        make().setupStatusItem();
        if (!forStart)
            delegate->setupRootWindow(false);
        delegate->update(forStart);
        testLoop().drain();
        ASSERT_FALSE(rootControllers.empty());
        auto* window = dynamic_cast<FakeWindow*>(rootControllers.back()->window());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(rootControllers.back()->shown, 0);
        EXPECT_TRUE(window->isMiniaturized());
        EXPECT_EQ(app->policy, ActivationPolicy::accessory);
        rootControllers.clear();
    }
}

TEST_F(Update, TheStatusMenuShowsTheWindowAtOnceWhileASessionIsOpenAndDoesNothingWhenTheMainWindowIsKey) {
    make().setupRootWindow(false);
    auto root = rootControllers.at(0);
    delegate->setupStatusItem();

    root->window()->makeKeyAndOrderFront();
    statusItem->choose(Localizable::StatusMenu::showWindow());
    testLoop().drain();
    EXPECT_TRUE(updateCheckTimes.empty());
    EXPECT_EQ(root->shown, 0);

    auto session = std::make_shared<FakeControlWindowController>(app->addWindow("ControlDeviceWindow"), "d");
    delegate->controlWindowController.push_back(session);
    app->key = session->window();
    statusItem->choose(Localizable::StatusMenu::showWindow());
    testLoop().drain();
    EXPECT_TRUE(updateCheckTimes.empty());
    EXPECT_EQ(root->shown, 1);
    EXPECT_EQ(session->shown, 0);
}

} // namespace
