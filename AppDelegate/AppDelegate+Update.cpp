#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/UpdaterArguments.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/JsonWriter.h"
#include "Platform/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kLatestVersionCode = 1151;

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

Promise<bool> AppDelegate::checkUpdate() {
    auto pending = Promise<bool>::pending();
    Promise<bool> promise = pending.first;
    Resolver<bool> resolver = pending.second;
    if (!services_.fetchForce) {
        resolver.reject(PromiseError::make(PromiseError::cancelled));
        return promise;
    }
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    services_.fetchForce().observe([owner, resolver](const Promise<CheckUpdateResponse>::Result& result) {
        if (result.index() == 0) {
            // Every release the service names is newer: the program compares no versions itself.
            if (auto delegate = owner.lock())
                delegate->launchUpdater(std::get<0>(result), resolver);
            else
                resolver.reject(PromiseError::make(PromiseError::cancelled));
            return;
        }
        const Error& error = std::get<1>(result);
        if (error.is(APIError::domain, kLatestVersionCode)) {
            resolver.fulfill(false);
            return;
        }
        Log::error("检查更新失败:" + error.description());
        resolver.reject(error);
    });
    return promise;
}

std::optional<std::filesystem::path> AppDelegate::updaterPath() const {
    if (services_.programPath.empty() || !services_.programPath.has_parent_path())
        return std::nullopt;
    const std::string name = (services_.bundleName.empty() ? std::string("Velkor") : services_.bundleName) + "Updater";
    return services_.programPath.parent_path() / name;
}

std::optional<std::string> AppDelegate::writeUpdaterIdentity(const std::string& userID,
                                                             const std::string& deviceID) const {
    if (services_.programDataFolder.empty())
        return std::nullopt;
    const std::filesystem::path folder = services_.programDataFolder / "Updater";
    if (!PrivateFile::createFolder(folder) || ::chmod(folder.c_str(), 0700) != 0)
        return std::nullopt;

    json::Writer writer;
    writer.startObject();
    writer.key("userID");
    writer.string(userID);
    writer.key("deviceID");
    writer.string(deviceID);
    writer.endObject();
    if (writer.failure())
        return std::nullopt;
    const std::string contents = writer.take();

    const std::string path = (folder / ("identity-" + DeviceInfo::randomUUID() + ".json")).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::nullopt;
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += size_t(n);
    }
    const bool complete = written == contents.size();
    ::close(fd);
    if (!complete) {
        removeQuietly(path);
        return std::nullopt;
    }
    return path;
}

void AppDelegate::launchUpdater(const CheckUpdateResponse& reply, const Resolver<bool>& resolver) {
    const auto updater = updaterPath();
    if (!updater) {
        resolver.reject(CheckUpdateError::make(CheckUpdateError::pathError));
        return;
    }
    if (!services_.workspace) {
        resolver.reject(CheckUpdateError::make(CheckUpdateError::openUpdaterError));
        return;
    }

    // The ids reach the updater in a file only its user can read, not on a command line every user can list.
    const auto userID = services_.userManager ? services_.userManager->userID.get() : std::nullopt;
    const auto identity = writeUpdaterIdentity(userID.value_or(""), DeviceInfo::deviceID().value_or(""));
    if (!identity) {
        resolver.reject(CheckUpdateError::make(
            CheckUpdateError::openUpdaterError,
            Error("AppDelegate.UpdaterIdentity", 1, "the updater's identity file cannot be written")));
        return;
    }

    UpdaterInstallation installation;
    installation.appPath = services_.programPath;
    installation.host = services_.serviceBaseURL ? services_.serviceBaseURL() : std::string();
    WorkspaceOpenConfiguration configuration;
    configuration.activates = true;
    configuration.addsToRecentItems = false;
    configuration.allowsRunningApplicationSubstitution = false;
    configuration.createsNewApplicationInstance = false;
    configuration.hides = false;
    configuration.hidesOthers = false;
    configuration.arguments = UpdaterArguments::make(reply, installation, *identity, *identity);

    const std::string identityPath = *identity;
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    services_.workspace->openApplication(
        *updater, configuration,
        [owner, resolver, identityPath](std::optional<int> processID, std::optional<Error> error) {
            DispatchQueue::main().async([owner, resolver, identityPath, processID, error] {
                if (!processID || error) {
                    removeQuietly(identityPath);
                    resolver.reject(CheckUpdateError::make(CheckUpdateError::openUpdaterError, error));
                    return;
                }
                if (auto delegate = owner.lock()) {
                    // The updater started earlier still runs and was brought forward: it keeps its own task and
                    // never reads this request's file.
                    if (delegate->updaterProcessID_ == processID)
                        removeQuietly(identityPath);
                    delegate->updaterProcessID_ = processID;
                }
                resolver.fulfill(true);
            });
        });
}
