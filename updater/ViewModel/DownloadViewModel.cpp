/*
 * Holds the state of an update and controls its download. configure takes the arguments,
 * downloadFile starts the transfer, and downloadEnded either reports an error or hands the stored
 * package to installPackage. Views follow downloadingPercent and updaterStatus, and toggleDownload
 * chooses its action by that status. Handlers hold the model weakly and name the request they
 * belong to, so reports of a replaced download are ignored. Closing ends the updater at once
 * before the installation and is put off while one runs.
 */
#include "updater/ViewModel/DownloadViewModel.h"

#include "Common/Log/Log.h"
#include "Common/Tools/HashContext.h"
#include "Extension/Double+Text.h"
#include "updater/Common/StatisticsEvent.h"

#include <cmath>
#include <cstdio>

namespace fs = std::filesystem;

namespace VelkorUpdater {

namespace {

// These arguments are taken together or not at all; see configure.
constexpr const char* kRequiredKeys[] = {"url", "md5", "changeLog", "appPath", "appName", "appFolder"};

std::string fractionText(double fraction) {
    return shortestText(fraction);
}

} // namespace

DownloadViewModel::DownloadViewModel(DownloadViewModelServices services) : services_(std::move(services)) {}

DownloadViewModel::~DownloadViewModel() {
    if (downloadRequest && services_.client)
        services_.client->cancelDownload(*downloadRequest);
    // The cancel is carried out on the client's worker, which may not get to it before the process ends.
    if (!installHasBegun()) {
        // The error_code overload reports failure without throwing, which matters in a destructor;
        // a missing file is no problem either.
        std::error_code ignored;
        fs::remove(packageLocation().string() + ".part", ignored);
    }
}

// If one required key is missing, none of the six fields changes: a map with a url but no md5
// leaves the old url too. The two version values are taken independently of that.
void DownloadViewModel::configure(const std::map<std::string, std::string>& args) {
    bool all = true;
    for (const char* key : kRequiredKeys)
        all = all && args.contains(key);
    if (all) {
        url = args.at("url");
        md5 = args.at("md5");
        changeLog = args.at("changeLog");
        appPath = args.at("appPath");
        appName = args.at("appName");
        appFolder = args.at("appFolder");
    }
    if (auto found = args.find("versionName"); found != args.end())
        versionName = found->second;
    if (auto found = args.find("versionCode"); found != args.end())
        versionCode = found->second;
}

std::optional<std::string> DownloadViewModel::versionText() const {
    // Both values must be present although only the name is shown: "2.1.0" with code "210" gives
    // "V2.1.0", and with an empty code gives nothing.
    if (versionName.empty() || versionCode.empty())
        return std::nullopt;
    return "V" + versionName;
}

fs::path DownloadViewModel::packageLocation() const {
    return services_.downloadFolder / kPackageName;
}

// Maps the download onto the first kDownloadShare percent and leaves the rest to the installation.
// Rounding up makes the smallest progress visible; 0 stays 0, and 1.5 is treated as 1 and gives
// the full share.
int DownloadViewModel::percentFor(double fraction) {
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    return int(std::ceil(clamped * kDownloadShare));
}

// The digest call returns either an error or the text. An error is logged and becomes nullopt,
// which installPackage reports as unreadable, apart from a mismatch.
std::optional<std::string> DownloadViewModel::md5Hash(const fs::path& file) {
    auto digest = HashContext::fileHexDigest(file, HashAlgorithm::md5);
    if (auto* error = std::get_if<Error>(&digest)) {
        Log::error("计算文件md5失败: " + error->description());
        return std::nullopt;
    }
    return std::get<std::string>(std::move(digest));
}

void DownloadViewModel::notify(InstallStep step) const {
    if (services_.observer)
        services_.observer(step);
}

std::optional<Installation> DownloadViewModel::installation() const {
    return Installation::resolve(appPath, appFolder, appName, services_.ownExecutable);
}

void DownloadViewModel::downloadFile() {
    const fs::path package = packageLocation();
    Log::info("进度-删除原有updater.zip文件");
    std::error_code ignored;
    // A retry starts from nothing: the old package, its partial file and an earlier installation's
    // leftovers go before the new request begins. A file that is not there is no error.
    fs::remove(package, ignored);
    fs::remove(package.string() + ".part", ignored);
    if (auto target = installation())
        PackageInstaller(*target, services_.system).clearLeftovers();

    DataEvent("download_pkg");
    notify(InstallStep::download);
    HTTPRequest request;
    request.url = url;
    std::weak_ptr<DownloadViewModel> weak = weak_from_this();
    // The id is only known once download() returns; the handlers learn it through this cell.
    auto id = std::make_shared<uint64_t>(0);
    *id = services_.client->download(
        std::move(request), package,
        [weak, id](const HTTPClient::DownloadProgress& progress) {
            if (auto self = weak.lock())
                self->downloadProgressed(*id, progress.fraction());
        },
        [weak, id](const HTTPClient::DownloadResult& result) {
            if (auto self = weak.lock())
                self->downloadEnded(*id, result);
        });
    // From here on, reports with an older id no longer match and are dropped.
    downloadRequest = *id;
}

void DownloadViewModel::downloadProgressed(uint64_t request, double fraction) {
    // A report of a download that a retry replaced says nothing about the current one.
    if (downloadRequest != request)
        return;
    const int percent = percentFor(fraction);
    downloadingPercent = percent;
    Log::info("进度-下载进度-" + fractionText(fraction) + "-" + std::to_string(percent));
}

void DownloadViewModel::downloadEnded(uint64_t request, const HTTPClient::DownloadResult& result) {
    // A cancelled download may still report its end; once the updater is ending, that must not
    // show an error or start an installation.
    if (downloadRequest != request || ending_)
        return;
    if (const auto* error = std::get_if<Error>(&result)) {
        DataEvent("download_pkg_fail", {}, StatisticsEvent::errorInfo(*error));
        updaterStatus = UpdaterStatus::error;
        Log::info("进度-整体进度报错-" + error->description());
        return;
    }
    const fs::path& stored = std::get<fs::path>(result);
    DataEvent("download_pkg_success");
    Log::info("进度-下载结束-原始-" + stored.string());
    // installPackage reads the path from this member and does nothing without it.
    packagePath = stored;
    Log::info("进度-下载结束-最后-" + stored.string());
    // Set before installPackage, because the install timer stops itself at its first tick in
    // another status.
    updaterStatus = UpdaterStatus::installing;
    installPackage();
}

// Includes complete, since the relaunch and a possible rollback are still to come at that point.
bool DownloadViewModel::installHasBegun() const {
    const UpdaterStatus status = updaterStatus.value();
    return status == UpdaterStatus::installing || status == UpdaterStatus::complete;
}

void DownloadViewModel::windowDidClose() {
    endRequested();
}

// Takes back a close made during the installation, so a later failure leaves the updater open for
// a retry.
void DownloadViewModel::windowDidReopen() {
    endAsked_ = false;
}

void DownloadViewModel::endRequested() {
    // Noted before the check below: if an installation is running, the request waits, and
    // installFailed acts on it should that installation fail.
    endAsked_ = true;
    if (installHasBegun())
        return;
    // Stays set from here on; downloadEnded and installPackage return early because of it.
    ending_ = true;
    if (downloadRequest)
        services_.client->cancelDownload(*downloadRequest);
    // The updater may end before the client's worker carries the cancel out.
    std::error_code ignored;
    fs::remove(packageLocation().string() + ".part", ignored);
    if (services_.endProgram)
        services_.endProgram();
}

void DownloadViewModel::installFailed() {
    // Observers see the error first; the program ends afterwards only if closing was asked for and
    // not taken back.
    updaterStatus = UpdaterStatus::installError;
    if (endAsked_ && services_.endProgram)
        services_.endProgram();
}

// Does nothing until a download has been started, since its id is needed to suspend, resume or
// cancel it.
void DownloadViewModel::toggleDownload() {
    if (!downloadRequest)
        return;
    switch (updaterStatus.value()) {
    case UpdaterStatus::downloading:
        DataEvent("update_pause");
        services_.client->suspendDownload(*downloadRequest);
        updaterStatus = UpdaterStatus::pause;
        break;
    case UpdaterStatus::pause:
        DataEvent("update_continue");
        services_.client->resumeDownload(*downloadRequest);
        updaterStatus = UpdaterStatus::downloading;
        break;
    case UpdaterStatus::error:
    case UpdaterStatus::installError:
        // A failed installation is retried from the download as well, because downloadFile deletes
        // the stored package.
        services_.client->cancelDownload(*downloadRequest);
        downloadFile();
        updaterStatus = UpdaterStatus::downloading;
        break;
    // An installation cannot be paused or repeated from here; UpdaterView disables its button in
    // these statuses.
    case UpdaterStatus::installing:
    case UpdaterStatus::complete:
        break;
    }
}

} // namespace VelkorUpdater
