/*
 * Checks that an update killed at any of its steps leaves one usable installation, and that simply
 * running it again completes it. The killing happens in a separate program, because SIGKILL would
 * end the test as well. For each step the test builds a fresh version 1, lets the child die there,
 * inspects and starts what is left, and then runs the child to its end over the same folders.
 */
#include "tests/integration/Updater/UpdaterIntegrationSupport.h"

using namespace VelkorUpdater;
namespace fs = std::filesystem;

namespace {

class UpdaterKillTableTest : public UpdaterAgainstDevService {
protected:
    // Runs the update in a child that kills itself before the step; answers its wait status.
    int runChild(const DevServiceRelease& release, const std::string& dieAt) {
        // The child takes its arguments by position, so this order must match the one its main()
        // reads.
        const pid_t child = output.start(UPDATER_INSTALL_CHILD,
                                         {root.string(), release.url, release.md5, (scratch / "download").string(),
                                          sharedDevService().caFile().string(), dieAt});
        return UpdaterFixtures::waitForExit(child);
    }

    // <root> is one whole installation, of version "1" or "2", whose program starts.
    std::string checkWholeAndStarts() {
        // The version file, the updater and the library are compared with each other: with version
        // "2" they must read "updater 2" and "library 2". A half-exchanged folder would show a
        // mixture.
        const std::string version = installedVersion();
        EXPECT_TRUE(version == "1" || version == "2") << version;
        EXPECT_EQ(ScratchFolder::read(root / "bin/VelkorUpdater"), "updater " + version);
        EXPECT_EQ(ScratchFolder::read(root / "lib/libfixture.so"), "library " + version);
        const pid_t started = output.start(root / "bin/Velkor");
        EXPECT_EQ(output.nextFixtureVersion(), version);
        ::kill(started, SIGTERM);
        UpdaterFixtures::waitForExit(started);
        return version;
    }
};

TEST_F(UpdaterKillTableTest, AnUpdateKilledAtAnyStepLeavesAWholeInstallationAndTheNextRunCompletes) {
    const auto release = publish();
    struct Case {
        std::string step;
        std::string versionAfterKill;
    };
    // The child dies before the named step. At "exchange" version 1 is therefore still in place,
    // while at "keepPrevious" the exchange is done and version 2 stands there.
    const Case cases[] = {
        {"midDownload", "1"}, {"digest", "1"},   {"unpack", "1"},       {"stagedCheck", "1"},
        {"programStop", "1"}, {"exchange", "1"}, {"keepPrevious", "2"}, {"relaunch", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The folders beside root go too, so that no case can profit from what the one before it
        // left.
        fs::remove_all(root);
        fs::remove_all(root.string() + ".previous");
        fs::remove_all(root.string() + ".staging");
        UpdaterFixtures::writeInstallation(root, "1", UpdaterFixtures::fixtureProgram());
        const pid_t running = output.start(root / "bin/Velkor");
        ASSERT_EQ(output.nextFixtureVersion(), "1");
        // Only the case that dies during the transfer needs the package held; the others have to
        // receive it whole.
        sharedDevService().hook().holdPackagesAfter(c.step == "midDownload" ? std::optional<size_t>(100)
                                                                            : std::nullopt);

        const int killed = runChild(release, c.step);
        EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
        sharedDevService().hook().holdPackagesAfter(std::nullopt);
        sharedDevService().hook().releaseDelayed();
        EXPECT_EQ(checkWholeAndStarts(), c.versionAfterKill);

        // Nothing is cleaned up before this run: it has to cope with whatever the kill left, and
        // also with an installation that is already version 2.
        const int completed = runChild(release, "none");
        // Exit status 0 is given only when the relaunch finished, so complete alone would not
        // pass.
        EXPECT_TRUE(WIFEXITED(completed) && WEXITSTATUS(completed) == 0);
        EXPECT_EQ(output.nextFixtureVersion(), "2");
        EXPECT_EQ(installedVersion(), "2");
        EXPECT_FALSE(fs::exists(root.string() + ".staging"));
        ::kill(running, SIGKILL);
        UpdaterFixtures::waitForExit(running);
        ::kill(output.lastAnnounced(), SIGTERM);
    }
}

} // namespace
