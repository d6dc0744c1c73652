/*
 * Runs the application delegate against DevService to check device registration, the update check
 * and the log upload. The fixture builds the program's services, replaces the ones a test can't
 * run or needs to observe, then constructs the delegate from them. Each test starts one delegate
 * operation and pumps the loop until its result or event shows up. It then checks what arrived:
 * the requests DevService logged, the recorded events, or the files left in the scratch folder.
 */
#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ProgramServices.h"
#include "AppDelegate/UpdaterArguments.h"
#include "Common/Common/AppInfo.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/linux/Workspace_linux.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/integration/APITestSupport.h"

#include <condition_variable>
#include <gmock/gmock.h>
#include <mutex>
#include <unzip.h>

namespace {

// The application delegate with the program's real service calls against DevService; the engine, the analytics
// libraries and the crash reporter are left out, and events are recorded instead.
class ShellAgainstDevService : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        AppInfo::resetForTesting();
        std::filesystem::create_directories(scratch / "install");

        // The delegate doesn't exist yet, so the lambda reads the member when called; until the
        // last line of SetUp it returns null.
        services = ProgramServices::make(scratch / "install/Velkor", [this] { return delegate; });
        services.engine = {};
        services.crashReporter.reset();
        services.setupFeedback = nullptr;
        services.initializeKeyValueStoreRoot = nullptr;
        services.persistBeforeExit = nullptr;
        services.programDataFolder = scratch / "data";
        services.workspace = workspace;
        services.analytics = {};
        // Shares its mutex with eventCount, so events can be recorded while a test is counting
        // them. The error argument is dropped.
        services.analytics.dataEvent = [this](const std::string& id, const ShellEventParams& params,
                                              const std::optional<Error>&) {
            std::lock_guard lock(mutex);
            events.emplace_back(id, params);
        };
        delegate = std::make_shared<AppDelegate>(app, services);
    }
    void TearDown() override {
        // Released first, while the keychain, the root path and the event list it was built with
        // are still in place.
        delegate.reset();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        APIIntegrationTest::TearDown();
    }

    std::vector<std::string> requestedPaths() {
        std::vector<std::string> paths;
        for (const auto& request : sharedDevService().hook().requests())
            paths.push_back(request.path);
        return paths;
    }
    // Takes the mutex itself, and std::mutex isn't recursive, so a caller must not already hold
    // it.
    size_t eventCount(const std::string& id) {
        std::lock_guard lock(mutex);
        return std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == id; });
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<FakeShellApplication> app = std::make_shared<FakeShellApplication>();
    std::shared_ptr<LinuxWorkspace> workspace = std::make_shared<LinuxWorkspace>();
    AppDelegateServices services;
    std::shared_ptr<AppDelegate> delegate;
    std::mutex mutex;
    std::vector<std::pair<std::string, ShellEventParams>> events;
};

TEST_F(ShellAgainstDevService, RegistersThisComputerAndStoresTheServicesId) {
    // Proves the id seen later came from initDevice and wasn't left by an earlier test.
    ASSERT_FALSE(DeviceInfo::deviceID());
    delegate->initDevice();
    ASSERT_TRUE(testLoop().runUntil([] { return DeviceInfo::deviceID().has_value(); }));
    EXPECT_FALSE(DeviceInfo::deviceID()->empty());
    EXPECT_THAT(requestedPaths(), testing::Contains("/api/v1/device/macos/init"));
    EXPECT_EQ(eventCount("client_heart_beat"), 1u);
}

TEST_F(ShellAgainstDevService, ACurrentBuildStartsNoUpdater) {
    auto result = delegate->checkUpdate();
    ASSERT_TRUE(testLoop().runUntil([&] { return !result.isPending(); }));
    // The outer value says the check finished without an error; the inner bool says whether an
    // updater was started.
    ASSERT_TRUE(result.value());
    EXPECT_FALSE(*result.value());
}

TEST_F(ShellAgainstDevService, AReleaseStartsTheUpdaterWithTheServicesAnswer) {
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
        account.release = DevServiceRelease{"https://downloads.test/Velkor.tar.gz", "abc123", "9.9.9", 99, {"a", "b"}};
    });
    // A stand-in updater that writes its arguments, separated by the record separator, next to itself.
    const auto updater = scratch / "install/VelkorUpdater";
    // printf repeats its format for each argument, so every one ends in the octal 036 byte. An
    // argument that contains a newline therefore stays whole.
    ScratchFolder::write(updater, "#!/bin/sh\nprintf '%s\\036' \"$@\" > \"$0.args\"\n");
    // The shell script has to be executable to be launched as a program.
    std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
    std::mutex exitMutex;
    std::condition_variable exited;
    bool done = false;
    workspace->setExitObserver([&](int, int) {
        std::lock_guard lock(exitMutex);
        done = true;
        exited.notify_all();
    });

    auto result = delegate->checkUpdate();
    ASSERT_TRUE(testLoop().runUntil([&] { return !result.isPending(); }));
    ASSERT_TRUE(result.value()) << result.error()->description();
    EXPECT_TRUE(*result.value());
    {
        // The arguments file is complete only once the script has exited. The predicate also
        // covers an exit that came before this wait began.
        std::unique_lock lock(exitMutex);
        exited.wait(lock, [&] { return done; });
    }
    std::vector<std::string> arguments;
    const std::string text = ScratchFolder::read(updater.string() + ".args");
    // Each separator closes one argument, and empty ones are kept. "a\nb", an empty argument and
    // "99" put separators at 3, 4 and 7; the search from 8 finds none and ends the loop.
    for (size_t start = 0, end; (end = text.find('\036', start)) != std::string::npos; start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    // A wrong count stops the test before the fixed positions below are read.
    ASSERT_EQ(arguments.size(), UpdaterArguments::kCount);
    EXPECT_EQ(arguments[1], "a\nb");
    EXPECT_EQ(arguments[3], (scratch / "install").string() + "/");
    EXPECT_EQ(arguments[9], "https://downloads.test/Velkor.tar.gz");
    EXPECT_EQ(arguments[13], sharedDevService().address());
    EXPECT_EQ(arguments[17], "99");
    EXPECT_EQ(arguments[18], "userID");
}

TEST_F(ShellAgainstDevService, UploadsTheLogArchiveAndReportsWhereItIsStored) {
    signIn();
    ScratchFolder::write(scratch / "data/Logs/streamerLog/streamer_log.1.txt", "engine line");
    delegate->uploadLogFiles({"collect-7", "user-device", "device"});
    ASSERT_TRUE(testLoop().runUntil([&] { return eventCount("client_upload_log") == 1; }, std::chrono::seconds(20)));
    // Locked only after the wait, whose eventCount calls take the same mutex.
    std::lock_guard lock(mutex);
    const auto& params = events.back().second;
    ASSERT_EQ(params.size(), 4u);
    const auto& url = std::get<std::string>(params[0].second);
    // rfind with position 0 matches only at the start, so this is a prefix check.
    EXPECT_EQ(url.rfind(sharedDevService().address() + "/api/v1/tool/dv/private/url/jump?url=", 0), 0u) << url;
    EXPECT_EQ(std::get<std::string>(params[1].second), "collect-7");
    // The archive does not stay behind once it is sent.
    EXPECT_TRUE(std::filesystem::is_empty(scratch / "data/UploadLog"));
}

} // namespace
