/*
 * Builds a disposable installation around the real updater binary, gives it private XDG folders,
 * and reads back what it reported. SetUp points the environment at the scratch folder, so a
 * process started afterwards inherits those folders. A test then passes a published release
 * through arguments to get the command line, and receivedEvents picks the analytics batches out of
 * the requests the shared DevService recorded. TearDown puts the XDG variables back before the
 * base class cleans up.
 */
#pragma once

#include "DevService/AnalyticsEndpoints.h"
#include "MorvithSDK/Event.h"
#include "Platform/Bundle.h"
#include "tests/integration/Updater/UpdaterIntegrationSupport.h"

#include <cstdlib>

// A temporary installation whose bin/VelkorUpdater is the real updater and whose bin/Velkor is a fixture program;
// the updater runs as a process of its own with its folders in the test's scratch folder.
class UpdaterProgramTest : public UpdaterAgainstDevService {
protected:
    void SetUp() override {
        UpdaterAgainstDevService::SetUp();
        // The base SetUp has to run first, because root and scratch are used from here on. An
        // existing file at the target is replaced; without the option copy_file would throw.
        std::filesystem::copy_file(VELKOR_UPDATER_PROGRAM, root / "bin/VelkorUpdater",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(root / "bin/VelkorUpdater", std::filesystem::perms(0755));
        std::filesystem::create_directories(root / "share/velkor/updater/channel");
        std::filesystem::create_directories(scratch / "runtime");
        // The XDG rules want the runtime folder open to its owner alone.
        std::filesystem::permissions(scratch / "runtime", std::filesystem::perms::owner_all);
        for (const auto& [name, folder] :
             {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"},
              std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
            // Only variables that had a value are saved, so one that was unset before the test is
            // not brought back as an empty string.
            if (const char* value = std::getenv(name))
                saved.emplace_back(name, value);
            ::setenv(name, (scratch / folder).c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }

    void TearDown() override {
        // All four are unset first and the saved ones set again after, which restores both the set
        // and the unset case.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            ::unsetenv(name);
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
        UpdaterAgainstDevService::TearDown();
    }

    // The 22 strings the program passes, with the ids' file named for both ids.
    std::vector<std::string> arguments(const DevServiceRelease& release, const std::string& identity = {}) {
        // Eleven name and value pairs. Without an identity the last two values are empty strings,
        // but they still take their places, so the count stays 22.
        return {"changeLog",   "a",
                "appFolder",   (root / "bin").string() + "/",
                "appPath",     (root / "bin/Velkor").string(),
                "appName",     "Velkor",
                "url",         release.url,
                "md5",         release.md5,
                "host",        sharedDevService().address(),
                "versionName", release.versionName,
                "versionCode", std::to_string(release.versionCode),
                "userID",      identity,
                "deviceID",    identity};
    }

    // Names of the events DevService received from the updater, in order, and whether each batch carried the
    // updater's headers.
    std::vector<std::string> receivedEvents(bool& headersRight) {
        // With no batch received this stays true, so a caller that cares about the headers must
        // also look at the returned names.
        headersRight = true;
        std::vector<std::string> names;
        for (const auto& request : sharedDevService().hook().requests()) {
            if (request.path != DevServiceAnalytics::kBatchPath)
                continue;
            // A missing header reads as an empty string and so fails the signature check like an
            // empty one.
            const auto header = [&](const char* name) {
                auto found = request.headers.find(name);
                return found == request.headers.end() ? std::string() : found->second;
            };
            // One batch with wrong headers makes the result false for good, whatever the later
            // batches carry.
            headersRight = headersRight && header("x-param-plat") == "4" &&
                           header("x-param-pkgn") == Bundle::updaterIdentifier() && !header("x-param-sign").empty();
            if (auto batch = Morvith::decodeBatch(request.body)) {
                for (const auto& event : *batch)
                    names.push_back(event.name);
            }
        }
        return names;
    }

    std::vector<std::pair<std::string, std::string>> saved;
};
