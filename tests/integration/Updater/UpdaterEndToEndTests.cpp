/*
 * Runs the updater as a process of its own, once started by the shell's update check and once
 * directly with its arguments. The first test builds an AppDelegate on fakes and a scratch folder,
 * lets it find the published release, and follows the update until the new program announces its
 * version and the updater has exited. The second kills the updater during the download and starts
 * it again with the same arguments. As the updater's state cannot be read from here, the tests
 * rely on program output, exit statuses, files and what the service received.
 */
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
#include "tests/integration/Updater/UpdaterProgramTest.h"

#include <condition_variable>

namespace fs = std::filesystem;
using testing::ElementsAre;

namespace {

// Other names may stand between the wanted ones. With all = {a, x, b} and wanted = {a, b}, next
// goes to 1 at a, stays at x and reaches 2 at b: true. For wanted = {b, a} it ends at 1: false. An
// empty wanted list is true.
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
        // The storage root and the keychain are replaced before the shared managers are reset and
        // the shell is built, so that these start on the test's own data.
        Paths::setRootForTesting(scratch / "shell");
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        ::AppInfo::resetForTesting();
        // The function reads the member when it is called, not now: shell is assigned only below,
        // from these very services.
        services = ProgramServices::make(root / "bin/Velkor", [this] { return shell; });
        services.engine = {};
        services.crashReporter.reset();
        services.setupFeedback = nullptr;
        services.initializeKeyValueStoreRoot = nullptr;
        services.persistBeforeExit = nullptr;
        services.programDataFolder = scratch / "data/Velkor" / Bundle::mainProgramIdentifier();
        services.workspace = workspace;
        services.analytics = {};
        shell = std::make_shared<::AppDelegate>(app, services);
        // The exit may be reported on another thread, so the status is stored under exitMutex and
        // the waiting test is woken.
        workspace->setExitObserver([this](int, int status) {
            std::lock_guard lock(exitMutex);
            updaterStatus = status;
            exited.notify_all();
        });
    }
    void TearDown() override {
        // The shell goes first, while the fake keychain and the scratch paths it was built on are
        // still in place.
        shell.reset();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        UpdaterProgramTest::TearDown();
    }

    // Gives the status at once if the updater has already exited, since the predicate is checked
    // before waiting, and nothing if it still runs after 60 seconds.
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
    // Takes the old program's announcement out of the way, so that the next one read is the
    // updated program's.
    ASSERT_EQ(output.nextFixtureVersion(), "1");
    publish();

    auto checked = shell->checkUpdate();
    ASSERT_TRUE(testLoop().runUntil([&] { return !checked.isPending(); }));
    ASSERT_TRUE(checked.value()) << checked.error()->description();
    EXPECT_TRUE(*checked.value());

    EXPECT_EQ(output.nextFixtureVersion(60000), "2");
    // The new program announces itself while the updater may still be clearing up, so the folders
    // are checked only after its exit.
    ASSERT_TRUE(waitForUpdaterExit());
    EXPECT_EQ(installedVersion(), "2");
    EXPECT_FALSE(fs::exists(root.string() + ".previous"));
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
    // The request seen by the service is the sign that the download has begun; with the hold in
    // place it cannot finish before the kill.
    ASSERT_TRUE(testLoop().runUntil([&] { return packageRequests() == 1; }, std::chrono::seconds(60)));
    ::kill(first, SIGKILL);
    const int status = UpdaterFixtures::waitForExit(first);
    // Rules out an updater that ended by itself before the signal came.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    sharedDevService().hook().holdPackagesAfter(std::nullopt);
    sharedDevService().hook().releaseDelayed();
    EXPECT_EQ(installedVersion(), "1");
    EXPECT_FALSE(fs::exists(root.string() + ".staging"));

    const pid_t second = output.start(root / "bin/VelkorUpdater", arguments(release));
    EXPECT_EQ(output.nextFixtureVersion(60000), "2");
    // The .part file and the installation are looked at after the second run has ended, when
    // nothing changes them any more.
    UpdaterFixtures::waitForExit(second);
    EXPECT_EQ(installedVersion(), "2");
    const fs::path download = scratch / "data/Velkor" / Bundle::updaterIdentifier() / "download";
    EXPECT_FALSE(fs::exists(download / "updater.zip.part"));
}

} // namespace
