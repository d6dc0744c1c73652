#include "updater/Installer/PackageInstaller.h"

#include "Common/Log/Log.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace VelkorUpdater {

namespace {

void removeAll(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// The causes that keep a folder from being written or replaced, whoever the user is.
bool keepsFolderUnwritten(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case EXDEV:
    case ENOSPC:
    case EDQUOT:
        return true;
    default:
        return false;
    }
}

bool isProgram(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR);
}

} // namespace

PackageInstaller::PackageInstaller(Installation installation, std::shared_ptr<InstallSystem> system,
                                   InstallObserver observer)
    : installation_(std::move(installation)), system_(std::move(system)), observer_(std::move(observer)) {}

void PackageInstaller::notify(InstallStep step) const {
    if (observer_)
        observer_(step);
}

void PackageInstaller::clearLeftovers() {
    // A staging folder is either a partial unpacking or, after a swap that was not finished, the replaced
    // installation; <root> is complete in both cases. A copy kept by an update whose updater ended before removing
    // it is of no use once <root> has run.
    removeAll(installation_.staging());
    removeAll(installation_.previous());
}

void PackageInstaller::removePrevious() {
    removeAll(installation_.previous());
    system_->syncFolder(installation_.root.parent_path());
}

std::optional<fs::path> PackageInstaller::findInstallation(const fs::path& unpacked) const {
    const fs::path program = fs::path("bin") / installation_.appName;
    if (isProgram(unpacked / program))
        return unpacked;
    // A package may hold its installation in one folder at the top; the first by name that has the program.
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(unpacked, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error))
            folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        if (isProgram(folder / program))
            return folder;
    }
    return std::nullopt;
}

std::optional<PackageInstaller::Failure> PackageInstaller::refusal() const {
    const fs::path& root = installation_.root;
    struct statvfs volume {};
    if (::statvfs(root.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
        return Failure{kFolderNotWritable, root.string() + " is on a read-only file system", root};
    // A mount point cannot be swapped for another folder.
    struct stat own {};
    struct stat parent {};
    if (::stat(root.c_str(), &own) == 0 && ::stat(root.parent_path().c_str(), &parent) == 0 &&
        own.st_dev != parent.st_dev)
        return Failure{kFolderNotWritable, root.string() + " is a mount point", root};
    return std::nullopt;
}

std::optional<PackageInstaller::Failure> PackageInstaller::install(const fs::path& package) {
    const fs::path staging = installation_.staging();
    clearLeftovers();
    // What can be known now is refused before anything is unpacked or stopped.
    if (auto refused = refusal())
        return refused;

    notify(InstallStep::unpack);
    Log::info("进度-安装文件-解压压缩包");
    std::error_code error;
    if (!fs::create_directory(staging, error) || error) {
        // The new installation is unpacked beside the old one: a folder this user cannot write ends it here.
        if (error.category() == std::generic_category() || error.category() == std::system_category()) {
            if (keepsFolderUnwritten(error.value()))
                return Failure{kFolderNotWritable,
                               "cannot write " + staging.parent_path().string() + ": " + error.message(),
                               staging.parent_path(), error.value()};
        }
        return Failure{kUnpackFailed, "cannot create " + staging.string()};
    }
    fs::permissions(staging, fs::perms(0755), error);
    if (auto failure = PackageUnzipper::unpack(package, staging, limits_)) {
        removeAll(staging);
        // A disk or a quota filled while unpacking (by this package or another program) is the folder's fault,
        // not the package's: the user is told where, and why.
        if (keepsFolderUnwritten(failure->fileError))
            return Failure{kUnpackFailed, failure->reason, staging.parent_path(), failure->fileError};
        return Failure{kUnpackFailed, failure->reason};
    }

    notify(InstallStep::stagedCheck);
    const auto found = findInstallation(staging);
    Log::info("进度-安装文件-检查解压文件个数-" + (found ? found->string() : std::string()));
    if (!found) {
        removeAll(staging);
        return Failure{kNothingUnpacked, "no bin/" + installation_.appName + " in the package"};
    }

    notify(InstallStep::programStop);
    Log::info("进度-安装文件-关闭旧应用-" + installation_.appName);
    system_->stopProgram(installation_.program(), kStopGraceSeconds);

    notify(InstallStep::exchange);
    Log::info("进度-安装文件-复制应用-" + found->string() + "-" + installation_.root.string());
    if (auto refused = system_->exchange(*found, installation_.root)) {
        removeAll(staging);
        if (keepsFolderUnwritten(refused->code()))
            return Failure{kFolderNotWritable, refused->description(), installation_.root, refused->code()};
        return Failure{kCopyFailed, refused->description()};
    }
    system_->syncFolder(installation_.root.parent_path());

    notify(InstallStep::keepPrevious);
    keepPrevious(*found);
    return std::nullopt;
}

void PackageInstaller::keepPrevious(const fs::path& replaced) {
    const fs::path previous = installation_.previous();
    removeAll(previous);
    std::error_code error;
    fs::rename(replaced, previous, error);
    if (error)
        Log::error("安装更新-保留旧版本失败-" + error.message());
    removeAll(installation_.staging());
    system_->syncFolder(installation_.root.parent_path());
}

std::optional<Error> PackageInstaller::rollback() {
    const fs::path previous = installation_.previous();
    std::error_code error;
    if (!fs::is_directory(previous, error))
        return Error("PackageInstaller", 1, "no earlier installation at " + previous.string());
    if (auto refused = system_->exchange(previous, installation_.root))
        return refused;
    system_->syncFolder(installation_.root.parent_path());
    return std::nullopt;
}

} // namespace VelkorUpdater
