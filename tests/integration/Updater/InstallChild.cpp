// Runs an update the way the updater does (download, digest, installation, relaunch) and kills itself with
// SIGKILL just before the named step, so that tests can look at what an interrupted update leaves.
//   updater_install_child <root> <url> <md5> <download folder> <CA file> <step|midDownload|none>
#include "Platform/MainQueueDriver.h"
#include "Platform/TestMainLoop.h"
#include "Platform/linux/InstallSystem_linux.h"
#include "Platform/linux/Workspace_linux.h"
#include "updater/ViewModel/DownloadViewModel.h"

#include <csignal>

using namespace VelkorUpdater;
namespace fs = std::filesystem;

// The parent reads the outcome from the wait status. Exit 2 means a wrong argument count, 1 an
// update or relaunch that did not end well, and 0 that finishUpdate was called. A kill at the
// named step shows as a signal instead.
int main(int argc, char** argv) {
    if (argc != 7)
        return 2;
    const fs::path root = argv[1];
    const std::string dieAt = argv[6];
    auto loop = std::make_shared<TestMainLoop>();
    installMainQueueDriver(loop);

    bool finished = false;
    DownloadViewModelServices services;
    services.client = std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = std::string(argv[5])});
    services.downloadFolder = argv[4];
    services.ownExecutable = root / "bin/VelkorUpdater";
    services.system = std::make_shared<LinuxInstallSystem>();
    services.workspace = std::make_shared<LinuxWorkspace>();
    // SIGKILL cannot be caught, so no destructor or cleanup runs and the files stay as they were
    // at that moment.
    services.observer = [dieAt](InstallStep step) {
        if (installStepName(step) == dieAt)
            ::raise(SIGKILL);
    };
    services.finishUpdate = [&finished] { finished = true; };
    auto model = std::make_shared<DownloadViewModel>(services);
    // A point inside the transfer is no InstallStep, so it is taken from the percent: above 0, a
    // part of the package has arrived.
    if (dieAt == "midDownload")
        model->downloadingPercent.addObserver([](int percent) {
            if (percent > 0)
                ::raise(SIGKILL);
        });
    model->configure({{"url", argv[2]},
                      {"md5", argv[3]},
                      {"changeLog", ""},
                      {"appPath", (root / "bin/Velkor").string()},
                      {"appName", "Velkor"},
                      {"appFolder", (root / "bin").string() + "/"}});
    model->downloadFile();
    const auto ended = [&] {
        const auto status = model->updaterStatus.value();
        return status == UpdaterStatus::complete || status == UpdaterStatus::error ||
               status == UpdaterStatus::installError;
    };
    loop->runUntil(ended, std::chrono::seconds(120));
    if (model->updaterStatus.value() != UpdaterStatus::complete)
        return 1;
    // The status is complete before the relaunch, which waits for this delay on the loop's own
    // clock. Without the advance, finished would stay false.
    loop->advance(DownloadViewModel::kRelaunchDelay);
    // A relaunch can still fail, so installError ends this wait too.
    loop->runUntil([&] { return finished || model->updaterStatus.value() == UpdaterStatus::installError; },
                   std::chrono::seconds(30));
    // The model goes before the main queue driver it was created under.
    model.reset();
    installMainQueueDriver(nullptr);
    return finished ? 0 : 1;
}
