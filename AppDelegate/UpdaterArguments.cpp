/*
 * Builds the updater's argument list from the update reply and the running installation.
 */
#include "AppDelegate/UpdaterArguments.h"

std::string UpdaterArguments::appFolder(const std::filesystem::path& appPath) {
    std::string folder = appPath.parent_path().string();
    // The empty test comes first because back() on an empty string is undefined. "/opt/app/prog"
    // gives "/opt/app/", while "/prog" has the parent "/" and gets no second slash.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string UpdaterArguments::changeLog(const CheckUpdateResponse& reply) {
    std::string text;
    if (!reply.changeLogs)
        return text;
    for (size_t i = 0; i < reply.changeLogs->size(); ++i) {
        // The separator precedes each entry but the first, so "a" and "b" give two lines with no
        // trailing line feed.
        if (i)
            text += '\n';
        text += (*reply.changeLogs)[i];
    }
    return text;
}

std::vector<std::string> UpdaterArguments::make(const CheckUpdateResponse& reply,
                                                const UpdaterInstallation& installation, const std::string& userIDValue,
                                                const std::string& deviceIDValue) {
    const std::string appPath = installation.appPath.string();
    // Empty values keep their place, so the count stays 22, matching kCount; a new pair must raise
    // it by two. The ids come from the parameters, not from the installation's optional fields.
    return {
        "changeLog",   changeLog(reply),
        "appFolder",   appFolder(installation.appPath),
        "appPath",     appPath,
        "appName",     installation.appPath.filename().string(),
        "url",         reply.url,
        "md5",         reply.md5,
        "host",        installation.host,
        "versionName", reply.versionName,
        "versionCode", std::to_string(reply.versionCode),
        "userID",      userIDValue,
        "deviceID",    deviceIDValue,
    };
}
