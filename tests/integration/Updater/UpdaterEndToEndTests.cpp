#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ProgramServices.h"
#include "Common/Common/AppInfo.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "DevService/AnalyticsEndpoints.h"
#include "MorvithSDK/Event.h"
#include "Platform/Bundle.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/integration/Updater/UpdaterIntegrationSupport.h"

#include <condition_variable>

namespace fs = std::filesystem;
using testing::ElementsAre;

namespace {

// A temporary installation whose bin/VelkorUpdater is the real updater and whose bin/Velkor is a fixture program;
// the updater runs as a process of its own with its folders in the test's scratch folder.
class UpdaterProgramTest : public UpdaterAgainstDevService {
protected:
    void SetUp() override {
        UpdaterAgainstDevService::SetUp();
        fs::copy_file(VELKOR_UPDATER_PROGRAM, root / "bin/VelkorUpdater", fs::copy_options::overwrite_existing);
        fs::permissions(root / "bin/VelkorUpdater", fs::perms(0755));
        fs::create_directories(root / "share/velkor/updater/channel");
        fs::create_directories(scratch / "runtime");
        fs::permissions(scratch / "runtime", fs::perms::owner_all);
        for (const auto& [name, folder] :
             {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"},
              std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
            if (const char* value = std::getenv(name))
                saved.emplace_back(name, value);
            ::setenv(name, (scratch / folder).c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }

    void TearDown() override {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            ::unsetenv(name);
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
        UpdaterAgainstDevService::TearDown();
    }

    // The 22 strings the program passes, with the ids' file named for both ids.
    std::vector<std::string> arguments(const DevServiceRelease& release, const std::string& identity = {}) {
        return {"changeLog",   "a",
                "appFolder",   (root / "bin").string() + "/",
                "appPath",     (root / "bin/Velkor").string(),
                "appName",     "Velkor",
                "url",         release.url,
                "md5",         release.md5,
                "host",        sharedDevService().address(),
                "versionName", release.versionName,
                "versionCode", std::to_string(release.versionCode),
                "userID",      identity,
                "deviceID",    identity};
    }

    // Names of the events DevService received from the updater, in order, and whether each batch carried the
    // updater's headers.
    std::vector<std::string> receivedEvents(bool& headersRight) {
        headersRight = true;
        std::vector<std::string> names;
        for (const auto& request : sharedDevService().hook().requests()) {
            if (request.path != DevServiceAnalytics::kBatchPath)
                continue;
            const auto header = [&](const char* name) {
                auto found = request.headers.find(name);
                return found == request.headers.end() ? std::string() : found->second;
            };
            headersRight = headersRight && header("x-param-plat") == "4" &&
                           header("x-param-pkgn") == Bundle::updaterIdentifier() && !header("x-param-sign").empty();
            if (auto batch = Morvith::decodeBatch(request.body)) {
                for (const auto& event : *batch)
                    names.push_back(event.name);
            }
        }
        return names;
    }

    std::vector<std::pair<std::string, std::string>> saved;
};

bool containsInOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const auto& name : all) {
        if (next < wanted.size() && name == wanted[next])
            ++next;
    }
    return next == wanted.size();
}

class UpdaterEndToEndTest : public UpdaterProgramTest {
protected:
    void SetUp() override {
        UpdaterProgramTest::SetUp();
        Paths::setRootForTesting(scratch / "shell");
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        ::AppInfo::resetForTesting();
        services = ProgramServices::make(root / "bin/Velkor", [this] { return shell; });
        services.engine = {};
        services.crashReporter.reset();
        services.setupFeedback = nullptr;
        services.initializeKeyValueStoreRoot = nullptr;
        services.raiseTerminationSignal = nullptr;
        services.programDataFolder = scratch / "data/Velkor" / Bundle::mainProgramIdentifier();
        services.workspace = workspace;
        services.analytics = {};
        shell = std::make_shared<::AppDelegate>(app, services);
        workspace->setExitObserver([this](int, int status) {
            std::lock_guard lock(exitMutex);
            updaterStatus = status;
            exited.notify_all();
        });
    }
    void TearDown() override {
        shell.reset();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        UpdaterProgramTest::TearDown();
    }

    std::optional<int> waitForUpdaterExit() {
        std::unique_lock lock(exitMutex);
        exited.wait_for(lock, std::chrono::seconds(60), [&] { return updaterStatus.has_value(); });
        return updaterStatus;
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<FakeShellApplication> app = std::make_shared<FakeShellApplication>();
    std::shared_ptr<LinuxWorkspace> workspace = std::make_shared<LinuxWorkspace>();
    AppDelegateServices services;
    std::shared_ptr<::AppDelegate> shell;
    std::mutex exitMutex;
    std::condition_variable exited;
    std::optional<int> updaterStatus;
};

TEST_F(UpdaterEndToEndTest, TheShellsUpdateCheckEndsWithTheNewProgramRunning) {
    output.start(root / "bin/Velkor");
    ASSERT_EQ(output.nextFixtureVersion(), "1");
    publish();

    auto checked = shell->checkUpdate();
    ASSERT_TRUE(testLoop().runUntil([&] { return !checked.isPending(); }));
    ASSERT_TRUE(checked.value()) << checked.error()->description();
    EXPECT_TRUE(*checked.value());

    EXPECT_EQ(output.nextFixtureVersion(60000), "2");
    ASSERT_TRUE(waitForUpdaterExit());
    EXPECT_EQ(installedVersion(), "2");
    EXPECT_EQ(ScratchFolder::read(root.string() + ".previous/share/velkor/version"), "1");
    EXPECT_FALSE(fs::exists(root.string() + ".staging"));
    const fs::path identityFolder = services.programDataFolder / "Updater";
    EXPECT_TRUE(fs::is_empty(identityFolder));

    bool headersRight = false;
    const auto events = receivedEvents(headersRight);
    EXPECT_TRUE(containsInOrder(
        events, {"download_pkg", "download_pkg_success", "install_update_start", "install_update_success"}))
        << testing::PrintToString(events);
    EXPECT_TRUE(headersRight);
}

TEST_F(UpdaterProgramTest, KilledMidDownloadItLeavesTheInstallationAndTheNextRunCompletes) {
    const auto release = publish();
    sharedDevService().hook().holdPackagesAfter(100);
    const pid_t first = output.start(root / "bin/VelkorUpdater", arguments(release));
    ASSERT_TRUE(testLoop().runUntil([&] { return packageRequests() == 1; }, std::chrono::seconds(60)));
    ::kill(first, SIGKILL);
    const int status = UpdaterFixtures::waitForExit(first);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    sharedDevService().hook().holdPackagesAfter(std::nullopt);
    sharedDevService().hook().releaseDelayed();
    EXPECT_EQ(installedVersion(), "1");
    EXPECT_FALSE(fs::exists(root.string() + ".staging"));

    const pid_t second = output.start(root / "bin/VelkorUpdater", arguments(release));
    EXPECT_EQ(output.nextFixtureVersion(60000), "2");
    UpdaterFixtures::waitForExit(second);
    EXPECT_EQ(installedVersion(), "2");
    const fs::path download = scratch / "data/Velkor" / Bundle::updaterIdentifier() / "download";
    EXPECT_FALSE(fs::exists(download / "updater.zip.part"));
}

} // namespace
