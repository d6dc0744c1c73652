#pragma once

#include "AppDelegate/CheckUpdateResponse.h"
#include "AppDelegate/CrashReporting.h"
#include "AppDelegate/LogUploadTransport.h"
#include "AppDelegate/ShellAnalytics.h"
#include "Common/Common/ProductLineType.h"
#include "Common/Storage/Network/Response/DeviceInitResponse.h"
#include "Common/Storage/Network/Response/DravinResponse.h"
#include "Platform/DistributedNotifications.h"
#include "Platform/Menu.h"
#include "Platform/Promise.h"
#include "Platform/StatusItem.h"
#include "Platform/Workspace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KeyValueStorageManager;
class LanguageHelper;
class NetworkMonitor;
class OnlineParameterManager;
class ShellWindowController;
class UserManager;

// Everything the application delegate reaches outside itself: the engine, the service, the analytics and upload
// libraries, the platform's services and the windows of other parts of the program. The program fills it with the
// real ones; tests with doubles. A service left empty is skipped.
struct AppDelegateServices {
    using LogHandler = std::function<void(const std::string&)>;

    struct Engine {
        // Controller-side log folder, controlled-side log folder, configuration file; the controller's result.
        std::function<std::uint64_t(const std::string&, const std::string&, const std::string&)> initialize;
        // Shuts both sides down; the controller's result.
        std::function<std::uint64_t()> deleteSelf;
        std::function<void(LogHandler verbose, LogHandler debug, LogHandler info)> setLogHandlers;
        std::function<std::string()> version;
    };

    std::function<void()> setUpLogging;
    Engine engine;

    // The service.
    std::function<std::string()> serviceBaseURL;
    std::function<std::map<std::string, std::string>()> requestHeaders;
    std::function<Promise<DeviceInitResponse>()> initDevice;
    // Rejects with the service's code 1151 when this build is current.
    std::function<Promise<CheckUpdateResponse>()> fetchForce;
    std::function<Promise<DravinResponse>()> getDravinLogConfig;
    std::function<Promise<DravinResponse>()> feedbackConfigure;
    std::function<Promise<Void>(const std::string& collectId)> roomUploadLog;
    std::function<void()> uploadNetworkInfoForWakeOnLan;

    ShellAnalytics analytics;
    std::shared_ptr<CrashReporting> crashReporter;
    std::shared_ptr<LogUploadTransport> logUploadTransport;
    // Makes the application delegate the feedback library's data source and delegate.
    std::function<void()> setupFeedback;
    // Gives the key-value stores their root folder.
    std::function<void(const std::filesystem::path&)> initializeKeyValueStoreRoot;
    std::shared_ptr<DistributedNotificationCenter> distributedNotifications;
    std::shared_ptr<Workspace> workspace;

    // The interface.
    std::function<std::shared_ptr<StatusItem>()> makeStatusItem;
    std::function<void(std::shared_ptr<Menu>)> installMainMenu;
    // Nothing until the home window exists in this build; the start window is shown in its place.
    std::function<std::shared_ptr<ShellWindowController>()> makeHomeWindowController;
    std::function<std::shared_ptr<ShellWindowController>(ProductLineType)> makeStartWindowController;
    // What building that window draws and measures, made ahead while the launch waits for its update check.
    std::function<void()> prepareHomeWindow;
    std::function<void(ProductLineType)> prepareStartWindow;
    // A window controller that registers itself (about, settings), by its class name; nothing when unknown.
    std::function<std::shared_ptr<ShellWindowController>(const std::string& typeName)> makeAutoManagedController;
    // The account's own devices of the home window's device list, in the service's order: id and alias.
    std::function<std::vector<std::pair<std::string, std::string>>()> boundDevices;
    // Stops the raw pointer input of game mode.
    std::function<void()> stopRawPointerInput;
    // An orderly quit: the analytics and event libraries write what they hold, the settings reach their file.
    std::function<void()> persistBeforeExit;

    // The launch-at-login flag as stored.
    std::function<bool()> launchAtLogin;

    // Where the program is installed, and the name its updater is derived from.
    std::filesystem::path programPath;
    std::string bundleName = "Velkor";
    // The folder of the program's own data (Application Support followed by the bundle identifier); empty when
    // the system gives none.
    std::filesystem::path programDataFolder;
    // Logs and crash reports; the data folder when empty.
    std::filesystem::path programStateFolder;
    // The engine's configuration file; empty when the resource is missing.
    std::filesystem::path streamerConfigPath;

    // The shared records launch, the windows and termination read and change: the program hands in its own, tests
    // instances of theirs. Left empty, no user is signed in and the steps that need the others are skipped.
    UserManager* userManager = nullptr;
    KeyValueStorageManager* keyValueStorage = nullptr;
    OnlineParameterManager* onlineParameters = nullptr;
    NetworkMonitor* networkMonitor = nullptr;
    LanguageHelper* languageHelper = nullptr;
};
