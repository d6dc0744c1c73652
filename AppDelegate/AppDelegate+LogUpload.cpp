#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/LogArchive.h"
#include "Common/Common/AppInfo.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Log/Log.h"
#include "Platform/PrivateFile.h"

namespace fs = std::filesystem;

namespace {

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// An absolute https address with a host: the logs never travel in the clear.
bool isUploadURL(const std::string& url) {
    const std::string scheme = "https://";
    if (url.rfind(scheme, 0) != 0)
        return false;
    const auto host = url.substr(scheme.size());
    return !host.empty() && host.front() != '/' && url.find_first_of(" \t\r\n") == std::string::npos;
}

// The entries of a folder, not descending; nothing (and the reason) when it cannot be listed.
std::optional<std::vector<fs::path>> entriesOf(const std::string& folder, std::string& reason) {
    std::error_code error;
    std::vector<fs::path> entries;
    fs::directory_iterator walk(folder, error);
    for (const auto end = fs::directory_iterator(); !error && walk != end; walk.increment(error))
        entries.push_back(walk->path());
    if (error) {
        reason = error.message();
        return std::nullopt;
    }
    return entries;
}

} // namespace

fs::path AppDelegate::uploadLogFolder() const {
    return services_.programDataFolder.empty() ? fs::path() : services_.programDataFolder / "UploadLog";
}

std::string AppDelegate::logJumpURL(const std::string& baseURL, const std::string& storedURL) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : storedURL) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '~';
        if (kept) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return baseURL + "/api/v1/tool/dv/private/url/jump?url=" + encoded;
}

void AppDelegate::uploadLogFiles(const TriggerUploadLogRespon& trigger) {
    if (!services_.getDravinLogConfig)
        return;
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    services_.getDravinLogConfig().observe([owner, trigger](const Promise<DravinResponse>::Result& result) {
        if (result.index() == 1) {
            Log::error("uploadLogFiles-request-" + std::get<1>(result).description());
            return;
        }
        const DravinResponse& reply = std::get<0>(result);
        if (!reply.requestUrl)
            return;
        if (auto delegate = owner.lock())
            delegate->startUploadArchive(reply, trigger);
    });
}

void AppDelegate::startUploadArchive(const DravinResponse& reply, const TriggerUploadLogRespon& trigger) {
    const fs::path folder = uploadLogFolder();
    if (folder.empty()) {
        Log::error("uploadLogFiles-no application data folder for the archive");
        return;
    }
    // Checked before anything is zipped: an archive that cannot go anywhere is never made.
    if (!isUploadURL(*reply.requestUrl) || !services_.logUploadTransport) {
        Log::error("uploadLogFiles-no https upload address");
        return;
    }
    // Each request has an archive of its own, so a newer request never rewrites one still being sent.
    const fs::path archive = folder / (AppInfo::bundleIdentifier() + ".log-" + DeviceInfo::randomUUID() + ".zip");
    std::vector<fs::path> items;
    for (const auto& file : Log::getLatestFiles(10))
        items.push_back(file);
    items.emplace_back(controlledLogPath);
    items.emplace_back(streamerLogPath);

    std::weak_ptr<AppDelegate> owner = weak_from_this();
    auto transport = services_.logUploadTransport;
    const std::string baseURL = services_.serviceBaseURL ? services_.serviceBaseURL() : std::string();
    auto report = services_.analytics.report;
    auto dataEvent = services_.analytics.dataEvent;
    DispatchQueue::global().async([=] {
        (void)PrivateFile::createFolder(folder);
        if (auto failed = LogArchive::zip(items, archive)) {
            Log::error("uploadLogFiles-zip-" + failed->description());
            return;
        }
        const std::string& url = *reply.requestUrl;
        if (auto delegate = owner.lock())
            delegate->setUploadLogEventTriggerModel(trigger);

        LogUploadTransport::Callbacks callbacks;
        callbacks.success = [=](const std::string& storedURL) {
            removeQuietly(archive);
            const std::string jump = logJumpURL(baseURL, storedURL);
            Log::verbose("uploadLogFiles-dravinUrl-" + jump);
            if (report)
                report("log_file_event", {{"url", jump}});
            if (dataEvent) {
                dataEvent("client_upload_log",
                          {{"url", jump},
                           {"collect_id", trigger.collectId.value_or("")},
                           {"user_device_id", trigger.userDeviceId.value_or("")},
                           {"device_id", trigger.deviceId.value_or("")}},
                          std::nullopt);
            }
        };
        callbacks.failure = [archive](const std::string& error) {
            removeQuietly(archive);
            Log::info("uploadLogFiles-dravinTask-" + error);
        };
        transport->upload(archive, url, reply.token, std::move(callbacks));
    });
}

void AppDelegate::feedbackResponseToken(std::function<void(std::optional<std::string>, std::optional<Error>)> answer) {
    if (!services_.feedbackConfigure) {
        answer(std::nullopt, Error("Feedback", 2, "no feedback configuration"));
        return;
    }
    services_.feedbackConfigure().observe([answer](const Promise<DravinResponse>::Result& result) {
        if (result.index() == 0) {
            Log::verbose("feedback-token received");
            answer(std::get<0>(result).token, std::nullopt);
            return;
        }
        const Error& error = std::get<1>(result);
        answer(std::nullopt, error);
        Log::error("feedback-request-" + error.description());
    });
}

void AppDelegate::feedbackDidStartUploadLogFileModels(std::function<void(std::vector<FeedbackLogFile>)> completion) {
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    const std::string logs = logPath;
    const std::string controller = streamerLogPath;
    const std::string controlled = controlledLogPath;
    // Each request zips into a folder of its own, so requests that overlap never write or send each other's
    // archives; the folder goes once the last record of this request is let go, after its upload either way.
    const std::string request = "FeedbackLogs-" + DeviceInfo::randomUUID();
    DispatchQueue::global().async([owner, logs, controller, controlled, request, completion] {
        std::vector<FeedbackLogFile> files;
        for (const auto& file : Log::getLatestFiles(10))
            files.push_back({file.filename().string(), file, nullptr});

        const fs::path folder = logs.empty() ? fs::path() : fs::path(logs) / request;
        std::shared_ptr<const void> lease;
        if (!folder.empty())
            lease = LogArchive::removeWhenReleased(folder);
        const auto archiveFolder = [&](const std::string& source, const char* name, const char* errorPrefix) {
            if (logs.empty()) {
                Log::error(std::string(errorPrefix) + "no log folder");
                return;
            }
            std::string reason;
            const auto entries = entriesOf(source, reason);
            if (!entries) {
                Log::error(errorPrefix + reason);
                return;
            }
            if (!PrivateFile::createFolder(folder)) {
                Log::error(std::string(errorPrefix) + "cannot create " + folder.string());
                return;
            }
            const fs::path archive = folder / name;
            if (auto failed = LogArchive::zip(*entries, archive)) {
                Log::error(errorPrefix + failed->description());
                return;
            }
            files.push_back({name, archive, lease});
        };
        archiveFolder(controller, "streamer_log_controller.zip", "Zip error: ");
        archiveFolder(controlled, "streamer_log_controlled.zip", "Zip streamerControlledLog error: ");

        DispatchQueue::main().async([owner, files = std::move(files), completion] {
            auto delegate = owner.lock();
            if (!delegate) {
                completion(files);
                return;
            }
            const std::string collectId = delegate->uploadLogEventCollectId.value_or("");
            if (delegate->services().roomUploadLog)
                (void)delegate->services().roomUploadLog(collectId);
            delegate->uploadLogFiles({collectId, std::string(), DeviceInfo::deviceID().value_or("")});
            completion(files);
        });
    });
}
