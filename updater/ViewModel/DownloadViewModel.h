#pragma once

#include "Common/Helper/Observable.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Platform/DispatchQueue.h"
#include "Platform/InstallSystem.h"
#include "Platform/Timer.h"
#include "Platform/Workspace.h"
#include "updater/Installer/InstallStep.h"
#include "updater/Installer/PackageInstaller.h"
#include "updater/ViewModel/UpdaterStatus.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace VelkorUpdater {

struct DownloadViewModelServices {
    std::shared_ptr<HTTPClient> client;
    // Where the package is stored: "download" in the updater's own data folder.
    std::filesystem::path downloadFolder;
    // The running updater, <root>/bin/<name>: only its own installation is ever replaced.
    std::filesystem::path ownExecutable;
    std::shared_ptr<InstallSystem> system;
    std::shared_ptr<Workspace> workspace;
    // Hears each step just before it starts (the tests' hook).
    InstallObserver observer;
    // The new program runs: the updater's work is done and it may end.
    std::function<void()> finishUpdate;
    // Ends the updater as a quit does, before its update has finished.
    std::function<void()> endProgram;
};

// The working core of the updater: downloads the package with a progress figure the user can pause, resume and
// retry, checks its MD5 digest, installs it and starts the new program. Used on the main queue; the installation
// itself runs on the install queue while the percent creeps towards 96.
class DownloadViewModel final : public std::enable_shared_from_this<DownloadViewModel> {
public:
    using UpdaterStatus = VelkorUpdater::UpdaterStatus;

    static constexpr const char* kPackageName = "updater.zip";
    static constexpr double kRelaunchDelay = 2.5;
    static constexpr double kInstallTick = 0.2;
    static constexpr int kDownloadShare = 80;
    static constexpr int kInstallCreepLimit = 95;
    static constexpr std::string_view kNotOwnInstallation = "安装位置不符";

    explicit DownloadViewModel(DownloadViewModelServices services);
    ~DownloadViewModel();

    Observable<int> downloadingPercent{0};
    Observable<UpdaterStatus> updaterStatus{UpdaterStatus::downloading};
    // Why the latest installation failed, when it is a folder that cannot be written (this user's rights, a full
    // disk, a quota); set before the status turns to installError.
    std::optional<std::filesystem::path> unwritableFolder;
    // The errno of the file system's refusal in that folder (ENOSPC, EDQUOT, ...); 0 when it is not known.
    int unwritableCause = 0;
    // The HTTP client's id of the latest download.
    std::optional<uint64_t> downloadRequest;

    std::string appPath, appName, appFolder, url, md5, changeLog;
    std::string versionName, versionCode;
    std::optional<std::filesystem::path> packagePath;

    // The six required arguments are taken together or not at all; the two version values each on its own.
    void configure(const std::map<std::string, std::string>& args);
    // "V" + versionName when both version values are set.
    [[nodiscard]] std::optional<std::string> versionText() const;

    void downloadFile();
    void toggleDownload();
    void installPackage();

    // Nothing shows the updater once its window has closed: it ends, unless the installation has begun, which
    // finishes first (an installation that fails then ends it too).
    void windowDidClose();
    void windowDidReopen();
    // The user asked the updater to end (its window closed, or Quit): before the installation the download stops
    // and no installation starts any more; once it has begun, it finishes and the updater ends after it.
    void endRequested();
    // The installed program may already be stopped or replaced: the installation must run to its end.
    [[nodiscard]] bool installHasBegun() const;

    [[nodiscard]] std::filesystem::path packageLocation() const;
    // 32 lower-case hexadecimal digits, read in 16384-byte chunks; nothing when the file cannot be read.
    [[nodiscard]] static std::optional<std::string> md5Hash(const std::filesystem::path& file);
    [[nodiscard]] static int percentFor(double fraction);

private:
    struct InstallOutcome;

    void notify(InstallStep step) const;
    void downloadProgressed(uint64_t request, double fraction);
    void downloadEnded(uint64_t request, const HTTPClient::DownloadResult& result);
    void startInstallTimer();
    void stopInstallTimer();
    void installEnded(const InstallOutcome& outcome);
    void relaunch();
    void startApp(std::function<void(bool)> result);
    void relaunchEnded(bool started);
    void installFailed();
    [[nodiscard]] std::optional<Installation> installation() const;

    DownloadViewModelServices services_;
    DispatchQueue installQueue_{"Tolm-dorvane-update-queue"};
    std::unique_ptr<Timer> timer_;
    std::shared_ptr<PackageInstaller> installer_;
    bool endAsked_ = false;
    // Set once the updater ends before installing: a download that completes during the exit wait is dropped.
    bool ending_ = false;
};

} // namespace VelkorUpdater
