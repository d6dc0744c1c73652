/*
 * Gives the updater's integration tests a scratch installation, a release served by the shared dev
 * service and a model set up to update one to the other. The usual order is publish(),
 * makeModel(), downloadFile() and then waitForStatus(), which runs the test loop. The model's
 * callbacks fill steps and finished for the test to compare. The dev service outlives a single
 * test, so its state is reset before each one and its holds are lifted afterwards.
 */
#pragma once

#include "DevService/DevService.h"
#include "Platform/linux/InstallSystem_linux.h"
#include "Platform/linux/Workspace_linux.h"
#include "tests/integration/SharedDevService.h"
#include "tests/updater/UpdaterFixtures.h"
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/ViewModel/DownloadViewModel.h"

#include <gmock/gmock.h>

// An installation of fixture programs (version "1", bin/Velkor runs) and a release package of version "2" that
// DevService serves.
class UpdaterAgainstDevService : public UpdaterTest {
protected:
    void SetUp() override {
        UpdaterTest::SetUp();
        resetDevService();
        UpdaterFixtures::writeInstallation(root, "1", UpdaterFixtures::fixtureProgram());
    }

    void TearDown() override {
        // The model is released before the held packages are let go, so that their late arrival
        // finds no model to drive.
        model.reset();
        sharedDevService().hook().holdPackagesAfter(std::nullopt);
        sharedDevService().hook().releaseDelayed();
        UpdaterTest::TearDown();
    }

    // Publishes a package of the given entries (a whole installation of version "2" by default).
    DevServiceRelease publish(std::optional<std::vector<UpdaterFixtures::ZipEntry>> entries = std::nullopt,
                              std::string md5 = {}) {
        const auto file = scratch / "published.zip";
        // Every package is built under the same name, so an earlier one is removed before the new
        // one is written.
        std::filesystem::remove(file);
        EXPECT_TRUE(UpdaterFixtures::makeZip(
            file, entries.value_or(UpdaterFixtures::installationEntries("", "2", UpdaterFixtures::fixtureProgram()))));
        DevServiceRelease release;
        release.md5 = std::move(md5);
        release.versionName = "2.0.0";
        release.versionCode = 2;
        // The caller must use the returned release, not the local one: it carries the URL, and
        // where md5 was left empty also the digest of the package, which the tests pass on as the
        // expected value.
        return sharedDevService().publishRelease(ScratchFolder::read(file), release);
    }

    // Replaces the model of an earlier call and starts nothing, so a test can still change fields
    // before downloadFile(). steps and finished are not reset and go on counting across models.
    std::shared_ptr<VelkorUpdater::DownloadViewModel> makeModel(const DevServiceRelease& release) {
        VelkorUpdater::DownloadViewModelServices s;
        s.client = client;
        s.downloadFolder = scratch / "download";
        s.ownExecutable = root / "bin/VelkorUpdater";
        s.system = std::make_shared<LinuxInstallSystem>();
        s.workspace = std::make_shared<LinuxWorkspace>();
        // Locked because a step need not be reported on the test's thread.
        s.observer = [this](VelkorUpdater::InstallStep step) {
            std::lock_guard lock(mutex);
            steps.push_back(step);
        };
        // Counted rather than flagged, so that a second call would show as 2.
        s.finishUpdate = [this] { ++finished; };
        model = std::make_shared<VelkorUpdater::DownloadViewModel>(s);
        model->configure({{"url", release.url},
                          {"md5", release.md5},
                          {"changeLog", "a"},
                          {"appPath", (root / "bin/Velkor").string()},
                          {"appName", "Velkor"},
                          {"appFolder", (root / "bin").string() + "/"},
                          {"versionName", release.versionName},
                          {"versionCode", std::to_string(release.versionCode)}});
        return model;
    }

    // Waits for exactly this status. An update that ends in another one uses up the 60 seconds and
    // gives false.
    bool waitForStatus(VelkorUpdater::UpdaterStatus status) {
        return testLoop().runUntil([&] { return model->updaterStatus.value() == status; }, std::chrono::seconds(60));
    }

    size_t packageRequests() {
        size_t count = 0;
        // The comparison adds 1 for a package path and 0 for the rest, such as event reports. A
        // download and one retry give 2.
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path.starts_with("/downloads/");
        return count;
    }

    std::string installedVersion() { return ScratchFolder::read(root / "share/velkor/version"); }

    std::filesystem::path root = scratch / "velkor";
    // The client must be given the service's CA file to accept its certificate. Tests also use
    // this client directly, for instance to break off the model's transfer.
    std::shared_ptr<HTTPClient> client =
        std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = sharedDevService().caFile().string()});
    std::shared_ptr<VelkorUpdater::DownloadViewModel> model;
    std::vector<VelkorUpdater::InstallStep> steps;
    int finished = 0;
    UpdaterFixtures::ProgramOutput output;
};
