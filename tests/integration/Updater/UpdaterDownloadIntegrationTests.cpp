/*
 * Runs a DownloadViewModel inside the test process against the dev service and checks what each
 * outcome leaves on disk, in the reported events and in the status. A test publishes a package,
 * makes a model for it and starts the download; nothing the model queues for the main queue
 * happens until the test runs or drains the loop. A good update reaches complete with the new
 * files in place, and the relaunch follows only after the test advances the clock by
 * kRelaunchDelay. Failures of the transfer end in error, failures after it in installError. The
 * last test uses the HTTP client alone.
 */
#include "Common/Storage/Network/HTTPClientError.h"
#include "tests/integration/Updater/UpdaterIntegrationSupport.h"

#include <thread>

using namespace VelkorUpdater;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

class UpdaterDownloadTest : public UpdaterAgainstDevService {
protected:
    void SetUp() override {
        UpdaterAgainstDevService::SetUp();
        delegate->initMorvith = true;
    }
};

TEST_F(UpdaterDownloadTest, DownloadsVerifiesInstallsAndStartsTheNewProgram) {
    const pid_t old = output.start(root / "bin/Velkor");
    // Waiting for the announced version makes sure that the old program really runs, so that the
    // update has something to stop.
    ASSERT_EQ(output.nextFixtureVersion(), "1");
    makeModel(publish())->downloadFile();
    // Complete means that the folders are exchanged, not that the new program runs. Until the
    // clock is advanced below, version 1 stays in .previous and finished stays 0.
    ASSERT_TRUE(waitForStatus(UpdaterStatus::complete));
    EXPECT_EQ(model->downloadingPercent.value(), 100);
    EXPECT_EQ(installedVersion(), "2");
    EXPECT_EQ(ScratchFolder::read(root.string() + ".previous/share/velkor/version"), "1");
    // WIFEXITED holds only for a program that exited itself; one ended by a signal would fail
    // here.
    EXPECT_TRUE(WIFEXITED(UpdaterFixtures::waitForExit(old)));
    EXPECT_EQ(finished, 0);

    testLoop().advance(DownloadViewModel::kRelaunchDelay);
    EXPECT_EQ(output.nextFixtureVersion(), "2");
    // The cleanup checks further down need this wait, because .previous is still there while the
    // relaunch is outstanding.
    ASSERT_TRUE(testLoop().runUntil([&] { return finished == 1; }));
    EXPECT_THAT(eventIds(),
                ElementsAre("download_pkg", "download_pkg_success", "install_update_start", "install_update_success"));
    // The kill table names its cases after these steps, so a change in their order also changes
    // which version a kill leaves there.
    EXPECT_THAT(steps, ElementsAre(InstallStep::download, InstallStep::digest, InstallStep::unpack,
                                   InstallStep::stagedCheck, InstallStep::programStop, InstallStep::exchange,
                                   InstallStep::keepPrevious, InstallStep::relaunch));
    EXPECT_FALSE(fs::exists(scratch / "download/updater.zip.part"));
    // Once the new program runs, nothing of the old installation stays behind.
    EXPECT_FALSE(fs::exists(root.string() + ".previous"));
    EXPECT_EQ(installedVersion(), "2");
}

TEST_F(UpdaterDownloadTest, AnEndAskedWhileTheDownloadEndsStartsNoInstallation) {
    const auto release = publish();
    makeModel(release)->downloadFile();
    // The package is stored and its completion waits for the main queue, as when the user closes the window in the
    // download's last moment.
    const fs::path package = scratch / "download/updater.zip";
    // Sleeping instead of running the loop is the point: the transfer goes on while its completion
    // stays queued. 6000 rounds of 10 ms give it at most about 60 seconds.
    for (int i = 0; i < 6000 && !fs::exists(package); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(package));
    // The end must be asked before drain(), which delivers the waiting completion. The other way
    // round, the installation could begin first.
    model->endRequested();
    testLoop().drain();
    EXPECT_NE(model->updaterStatus.value(), UpdaterStatus::installing);
    EXPECT_NE(model->updaterStatus.value(), UpdaterStatus::complete);
    // Not even download_pkg_success is reported, although the package is whole on disk: the
    // completion is dropped before it counts as a success.
    EXPECT_THAT(eventIds(), ElementsAre("download_pkg"));
    EXPECT_EQ(installedVersion(), "1");
    EXPECT_FALSE(fs::exists(root.string() + ".staging"));
}

TEST_F(UpdaterDownloadTest, AReleaseOfferedFromAnInstallationFolderInstallsThatInstallation) {
    const fs::path offered = scratch / "offered";
    UpdaterFixtures::writeInstallation(offered, "2", UpdaterFixtures::fixtureProgram());
    // A link in the installation reaches the package as the file it names.
    fs::create_symlink("version", offered / "share/velkor/version-link");
    // The reason for a refused offer comes back through this pointer. The call for the missing
    // folder below leaves it out and looks only at the empty result.
    std::string error;
    const auto release = sharedDevService().offerUpdateFrom(offered, &error);
    ASSERT_TRUE(release) << error;
    EXPECT_FALSE(sharedDevService().offerUpdateFrom(scratch / "nothing-here"));

    makeModel(*release)->downloadFile();
    ASSERT_TRUE(waitForStatus(UpdaterStatus::complete)) << testing::PrintToString(logLines());
    EXPECT_EQ(installedVersion(), "2");
    // Reading through the installed name gives the text of the version file, "2", so the link's
    // content arrived and not merely its name.
    EXPECT_EQ(ScratchFolder::read(root / "share/velkor/version-link"), "2");
    testLoop().advance(DownloadViewModel::kRelaunchDelay);
    EXPECT_EQ(output.nextFixtureVersion(), "2");
    ASSERT_TRUE(testLoop().runUntil([&] { return finished == 1; }));
}

TEST_F(UpdaterDownloadTest, ADigestThatDiffersLeavesTheInstallationUntouched) {
    // The computed digest is lower case: an upper-case expectation never matches.
    const auto release = publish();
    std::string upper = release.md5;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // Two wrong expectations: one that has nothing to do with the package, and one that differs
    // from the right digest in letter case alone.
    for (const std::string& expected : {std::string(32, '0'), upper}) {
        // Both rounds share the fixture's event list. Without the clearing, the second round would
        // hold eight events, and events[3] would still be the first round's failure.
        events.clear();
        auto changed = release;
        changed.md5 = expected;
        makeModel(changed)->downloadFile();
        // The transfer itself succeeded, so a wrong digest counts as a failed installation
        // (installError) and not as a failed download (error).
        ASSERT_TRUE(waitForStatus(UpdaterStatus::installError));
        EXPECT_EQ(installedVersion(), "1");
        EXPECT_FALSE(fs::exists(root.string() + ".staging"));
        ASSERT_THAT(eventIds(),
                    ElementsAre("download_pkg", "download_pkg_success", "install_update_start", "install_update_fail"));
        // The list is read directly here, so the lock is held to the end of the round; makeModel's
        // observer appends its steps under the same mutex.
        std::lock_guard lock(mutex);
        ASSERT_TRUE(events[3].error);
        EXPECT_EQ(events[3].error->code, -2);
        // The message gives the computed digest first and then the expected one exactly as it was
        // passed in, upper case included.
        EXPECT_EQ(events[3].error->message, "安装包md5校验不符 ,本地md5:" + release.md5 + ",远端md5:" + expected);
    }
}

TEST_F(UpdaterDownloadTest, DownloadFailuresStoreNoPackage) {
    const auto release = publish();
    struct Case {
        const char* name;
        std::string url;
    };
    // The three cases fail at different points: the service has no such file, the port is
    // addressed with the wrong scheme, and there is no URL at all. All must look the same from
    // outside: status error and no installation events.
    const Case cases[] = {
        {"missing package", sharedDevService().address() + "/downloads/missing.zip"},
        {"plain http", "http://127.0.0.1:" + std::to_string(sharedDevService().port()) + "/downloads/Velkor.zip"},
        {"no address", ""},
    };
    for (const auto& c : cases) {
        events.clear();
        auto changed = release;
        changed.url = c.url;
        makeModel(changed)->downloadFile();
        ASSERT_TRUE(waitForStatus(UpdaterStatus::error)) << c.name;
        EXPECT_FALSE(fs::exists(scratch / "download/updater.zip")) << c.name;
        // The transfer writes to the .part name, so both names are checked: neither a finished
        // package nor a piece of one may remain.
        EXPECT_FALSE(fs::exists(scratch / "download/updater.zip.part")) << c.name;
        EXPECT_THAT(eventIds(), ElementsAre("download_pkg", "download_pkg_fail")) << c.name;
        EXPECT_EQ(installedVersion(), "1");
    }
}

TEST_F(UpdaterDownloadTest, PauseSuspendsAndContinueResumesTheSameTransfer) {
    const auto release = publish();
    // The hold keeps the transfer open after its first part, so that the percent can rise above 0
    // without the download ending before the pause.
    sharedDevService().hook().holdPackagesAfter(100);
    makeModel(release)->downloadFile();
    ASSERT_TRUE(testLoop().runUntil([&] { return model->downloadingPercent.value() > 0; }));
    // Kept for the comparison at the end: the same request id together with a single package
    // request shows that continuing did not start a second transfer.
    const auto request = model->downloadRequest;

    model->toggleDownload();
    testLoop().drain();
    EXPECT_EQ(model->updaterStatus.value(), UpdaterStatus::pause);
    // The service lets go of the rest while the model is paused, so that the transfer can finish
    // once it is continued.
    sharedDevService().hook().releaseDelayed();
    model->toggleDownload();
    // The new status is looked at only after the drain, when the work queued by the toggle has
    // run.
    testLoop().drain();
    EXPECT_EQ(model->updaterStatus.value(), UpdaterStatus::downloading);
    ASSERT_TRUE(waitForStatus(UpdaterStatus::complete));
    EXPECT_EQ(model->downloadRequest, request);
    EXPECT_EQ(packageRequests(), 1u);
    EXPECT_THAT(eventIds(), ElementsAre("download_pkg", "update_pause", "update_continue", "download_pkg_success",
                                        "install_update_start", "install_update_success"));
}

TEST_F(UpdaterDownloadTest, RetryAfterAFailureDownloadsAgainFromTheFirstByte) {
    const auto release = publish();
    sharedDevService().hook().holdPackagesAfter(100);
    makeModel(release)->downloadFile();
    ASSERT_TRUE(testLoop().runUntil([&] { return model->downloadingPercent.value() > 0; }));
    // The transfer breaks off half way.
    client->cancelDownload(*model->downloadRequest);
    ASSERT_TRUE(waitForStatus(UpdaterStatus::error));
    const int percent = model->downloadingPercent.value();
    const auto failed = model->downloadRequest;
    // The hold must be lifted before the retry, or the second transfer would stop half way like
    // the first.
    sharedDevService().hook().holdPackagesAfter(std::nullopt);
    sharedDevService().hook().releaseDelayed();

    // The same call that pauses and continues a running download starts a new one after an error,
    // with a new request id.
    model->toggleDownload();
    // The percent stays until the new download reports.
    EXPECT_EQ(model->downloadingPercent.value(), percent);
    testLoop().drain();
    EXPECT_EQ(model->updaterStatus.value(), UpdaterStatus::downloading);
    EXPECT_NE(model->downloadRequest, failed);
    ASSERT_TRUE(waitForStatus(UpdaterStatus::complete));
    EXPECT_EQ(installedVersion(), "2");
    EXPECT_EQ(packageRequests(), 2u);
    // A resumed transfer would ask for the remaining bytes with a Range header. Two package
    // requests without one mean that both asked for the whole file.
    for (const auto& request : sharedDevService().hook().requests()) {
        if (request.path.starts_with("/downloads/")) {
            EXPECT_EQ(request.headers.count("range"), 0u);
        }
    }
    EXPECT_THAT(eventIds(), ElementsAre("download_pkg", "download_pkg_fail", "download_pkg", "download_pkg_success",
                                        "install_update_start", "install_update_success"));
}

TEST_F(UpdaterDownloadTest, ANewProgramThatCannotStartPutsTheOldInstallationBack) {
    // The program file holds plain text, which the system cannot execute. The package still passes
    // the digest and the staged check, as complete is reached below, so the fault shows only at
    // the relaunch.
    auto entries = UpdaterFixtures::installationEntries("", "2", "not a program at all");
    makeModel(publish(entries))->downloadFile();
    ASSERT_TRUE(waitForStatus(UpdaterStatus::complete));
    EXPECT_EQ(installedVersion(), "2");
    testLoop().advance(DownloadViewModel::kRelaunchDelay);
    // The failed start turns complete into installError. Version 1 is back by then, and
    // finishUpdate is not called.
    ASSERT_TRUE(waitForStatus(UpdaterStatus::installError));
    EXPECT_EQ(installedVersion(), "1");
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(logged("安装更新失败-打开应用失败"));
}

TEST_F(UpdaterDownloadTest, ArgumentsNamingAnotherInstallationTouchNothing) {
    const fs::path other = scratch / "other";
    UpdaterFixtures::writeInstallation(other, "other", UpdaterFixtures::fixtureProgram());
    // makeModel configures paths inside root, so the two fields are overwritten between it and
    // downloadFile(). The updater's own executable still lies in root, which makes the arguments
    // name an installation it does not belong to.
    makeModel(publish());
    model->appPath = (other / "bin/Velkor").string();
    model->appFolder = (other / "bin").string() + "/";
    model->downloadFile();
    ASSERT_TRUE(waitForStatus(UpdaterStatus::installError));
    // Neither folder may change: not the one named by the arguments, nor the one that the updater
    // runs from.
    EXPECT_EQ(ScratchFolder::read(other / "share/velkor/version"), "other");
    EXPECT_EQ(installedVersion(), "1");
    EXPECT_FALSE(fs::exists(other.string() + ".previous"));
}

} // namespace

namespace {

class HTTPClientDownloadTest : public UpdaterAgainstDevService {};

TEST_F(HTTPClientDownloadTest, ACancelledDownloadEndsOnceAndLeavesNoFile) {
    const auto release = publish();
    sharedDevService().hook().holdPackagesAfter(100);
    const fs::path destination = scratch / "download/package.zip";
    int64_t received = 0;
    // A list instead of a single value, so that a second call of the completion would be counted.
    std::vector<HTTPClient::DownloadResult> results;
    const uint64_t id = client->download(
        HTTPRequest{.url = release.url}, destination,
        [&](const HTTPClient::DownloadProgress& progress) { received = progress.completed; },
        [&](const HTTPClient::DownloadResult& result) { results.push_back(result); });
    ASSERT_TRUE(testLoop().runUntil([&] { return received > 0; }));
    EXPECT_TRUE(fs::exists(destination.string() + ".part"));

    client->cancelDownload(id);
    ASSERT_TRUE(testLoop().runUntil([&] { return !results.empty(); }));
    // The id has already ended here. A second cancel must do nothing, and the drain gives a
    // wrongly queued second result the chance to arrive before the count.
    client->cancelDownload(id);
    testLoop().drain();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<Error>(results[0]));
    EXPECT_TRUE(std::get<Error>(results[0]).is(HTTPClientError::domain, HTTPClientError::cancelled));
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_FALSE(fs::exists(destination.string() + ".part"));
}

} // namespace
