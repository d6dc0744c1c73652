#include "AppDelegate/ProgramServices.h"

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/CrashReporter.h"
#include "Bridge/StreamerManager.h"
#include "BuildSettings.h"
#include "Common/Common/AppInfo.h"
#include "Common/Common/LanguageHelper.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/MorvithSignPlugin.h"
#include "Common/Common/StatisticsEvent/PageEventSentManager.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Common/Tracker/TrackerLog+Events.h"
#include "Common/ControllerRoom/RoomAnalytics.h"
#include "Common/Log/Log.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIProvider.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/Storage/UserDefaultKey.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/FilePathUtils.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Common/Tools/SetStartupItemHelper.h"
#include "Common/Tools/WakeOnLanManager.h"
#include "Dravin/Dravin.h"
#include "Dravin/DravinManager.h"
#include "Dravin/DravinTransport.h"
#include "Module/ControlDevice/ViewModel/BiometricAuthManager.h"
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"
#include "MorvithSDK/HTTPTransport.h"
#include "MorvithSDK/Morvith.h"
#include "Pindle/Core/HTTPTransport.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/Core/Pindle.h"
#include "Pindle/Core/PindleEvent.h"
#include "Platform/InputSource.h"
#include "Platform/Keychain.h"
#include "Platform/Preferences.h"
#include "Platform/Reachability.h"
#include "Platform/linux/AudioOutputModule.h"
#include "Platform/linux/BiometricAuth_linux.h"
#include "Platform/linux/InputSource_linux.h"
#include "Platform/linux/LinuxKeychain.h"
#include "Platform/linux/LmdbEnvironment.h"
#include "Platform/linux/LoginItem_linux.h"
#include "Platform/linux/NetworkInterfaces_linux.h"
#include "Platform/linux/NetworkPathMonitor_linux.h"
#include "Platform/linux/Reachability_linux.h"
#include "Platform/linux/Workspace_linux.h"
#include "Quillet/FeedbackApi.h"
#include "Quillet/FeedbackRequestModels.h"
#include "Quillet/Quillet.h"
#include "Resources/LanguageTable.h"
#include "Resources/LocalizedTable.h"

#include <mutex>
#include <set>

namespace {

Morvith::AnyValue morvithValue(const ShellEventValue& value) {
    return std::visit([](const auto& v) { return Morvith::AnyValue(v); }, value);
}

Pindle::AnyValue pindleValue(const ShellEventValue& value) {
    return std::visit([](const auto& v) { return Pindle::AnyValue(v); }, value);
}

std::vector<StatisticsParam> statisticsParams(const ShellEventParams& params) {
    std::vector<StatisticsParam> converted;
    for (const auto& [key, value] : params)
        converted.push_back({StatisticParamKey(key), morvithValue(value)});
    return converted;
}

Pindle::AnyValue::Map pindleMap(const ShellEventMap& params) {
    Pindle::AnyValue::Map converted;
    for (const auto& [key, value] : params)
        converted[key] = pindleValue(value);
    return converted;
}

ShellEventMap shellMap(const Pindle::AnyValue::Map& params) {
    ShellEventMap converted;
    for (const auto& [key, value] : params) {
        if (const auto* text = value.text())
            converted[key] = *text;
        else if (const auto* integer = value.integer())
            converted[key] = *integer;
        else if (const auto* real = value.real())
            converted[key] = *real;
        else if (const auto* flag = value.boolean())
            converted[key] = *flag;
    }
    return converted;
}

// Hands each archive to the upload library; the task's delegate lives until the task has finished.
class DravinLogUploadTransport final : public LogUploadTransport {
public:
    void upload(const std::filesystem::path& file, const std::string& url, const std::string& token,
                Callbacks callbacks) override {
        auto delegate = std::make_shared<TaskDelegate>(std::move(callbacks));
        auto task = Dravin::DravinManager::defaultManager()->uploadFileURL(file, url, token, std::nullopt, delegate);
        if (!task) {
            delegate->callbacks.failure("the upload could not be created");
            return;
        }
        delegate->keep(delegate);
        task->resume();
    }

private:
    struct TaskDelegate final : Dravin::DravinTaskDelegate {
        explicit TaskDelegate(Callbacks c) : callbacks(std::move(c)) {}
        void didUploadSuccess(Dravin::DravinTask&, const Dravin::DravinTaskResponseBody& response,
                              const Dravin::HeaderFields&) override {
            callbacks.success(response.url);
            release();
        }
        void didFailedWithError(Dravin::DravinTask&, const Dravin::DravinTaskError& error) override {
            callbacks.failure(error.errorDescription());
            release();
        }
        // The library's own rule decides about retries.
        bool shouldRetry(Dravin::DravinTask&, const Error&, std::uint64_t) override { return true; }

        void keep(std::shared_ptr<TaskDelegate> self) {
            std::lock_guard lock(mutex());
            running().insert(std::move(self));
        }
        void release() {
            std::lock_guard lock(mutex());
            std::erase_if(running(), [this](const auto& entry) { return entry.get() == this; });
        }
        static std::mutex& mutex() {
            static std::mutex m;
            return m;
        }
        static std::set<std::shared_ptr<TaskDelegate>>& running() {
            static std::set<std::shared_ptr<TaskDelegate>> tasks;
            return tasks;
        }
        Callbacks callbacks;
    };
};

// The feedback library's data source and delegate: the application delegate's answers.
class FeedbackHost final : public Quillet::FeedbackDataSource, public Quillet::FeedbackDelegate {
public:
    explicit FeedbackHost(std::function<std::shared_ptr<AppDelegate>()> delegate) : delegate_(std::move(delegate)) {}

    void responseToken(TokenAnswer answer) override {
        if (auto delegate = delegate_())
            delegate->feedbackResponseToken(std::move(answer));
        else
            answer(std::nullopt, Error("Feedback", 1, "the program is not ready"));
    }
    void logFileModels(Quillet::FeedbackPortalController&,
                       std::function<void(Quillet::FeedbackLogFiles)> completion) override {
        auto delegate = delegate_();
        if (!delegate) {
            completion({});
            return;
        }
        delegate->feedbackDidStartUploadLogFileModels([completion](std::vector<AppDelegate::FeedbackLogFile> files) {
            Quillet::FeedbackLogFiles converted;
            for (const auto& file : files)
                // The record holds the archive until the upload is done with it, whichever way it ends.
                converted.push_back(std::shared_ptr<Quillet::FeedbackLogFile>(
                    new Quillet::FeedbackLogFile(file.showName, file.fileURL.string()),
                    [archive = file.archive](Quillet::FeedbackLogFile* record) { delete record; }));
            completion(std::move(converted));
        });
    }

private:
    std::function<std::shared_ptr<AppDelegate>()> delegate_;
};

template <class T> Promise<T> dataOf(const API& target) {
    return makeAPIRequest<DataResponse<T>>(target).map([](const DataResponse<T>& reply) { return reply.data; });
}

} // namespace

std::shared_ptr<HTTPClient> ProgramServices::httpClient() {
    // Never destroyed: requests may still complete while the process ends.
    static auto* client = new std::shared_ptr<HTTPClient>(
        std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = Environment::extraCAFile()}));
    return *client;
}

void ProgramServices::stopHTTPClient() {
    httpClient()->stop();
}

void ProgramServices::prepareServiceConnection() {
    httpClient()->prepareConnection(API::fetchForce().baseURL());
}

void ProgramServices::shareHTTPClient() {
    const auto client = httpClient();
    APIProvider::shared().setClient(client);
    Pindle::NetworkManagerBase::setTransport(std::make_shared<Pindle::HTTPTransport>(client));
    Dravin::DravinManager::setDefaultTransport(std::make_shared<Dravin::DravinHTTPTransport>(client));
    Quillet::setFeedbackSender([client](HTTPRequest request) { return client->send(std::move(request)); });
}

void ProgramServices::installFoundation(const std::filesystem::path& programPath) {
    // The signed-in user's token lives in the keychain.
    if (!Keychain::shared())
        Keychain::setShared(std::make_shared<LinuxKeychain>());
    shareHTTPClient();
    APIUserSession session;
    session.token = [] { return UserManager::shared().token.get(); };
    session.userID = [] { return UserManager::shared().userID.get(); };
    session.selectedLanguage = [] { return UserManager::shared().selectedLanguage.get(); };
    session.signOutEverywhere = [] { UserManager::shared().signOutForRefusedToken(); };
    APIUserSession::install(std::move(session));

    // No biometric check here: the unlock settings ask the one place that knows.
    BiometricAuth::setShared(std::make_shared<LinuxBiometricAuth>());
    // The unlock password field asks for the plain layout; the desktop offers none to choose from.
    InputSource::setShared(std::make_shared<LinuxInputSource>());
    AudioOutput::setShared(AudioOutputModule::make());
    KeyValueStorageManager::shared().setBiometricsUnusableCheck([] {
        return BiometricAuthManager::shared().canUseBiometricAuthentication() == BiometricAvailability::unsupported;
    });
    NetworkMonitor::useSharedPathMonitor(std::make_shared<LinuxNetworkPathMonitor>());
    Reachability::setProbe(linuxNetworkReachable);
    installLoginItem(programPath);
    LanguageHelper::shared().setSelectedLanguageWriter(
        [](std::string_view language) { UserManager::shared().selectedLanguage.set(std::string(language)); });
    installLanguageLookup();
    installAnalyticsSinks();
    OnlineParameterManager::shared().setConfiguresFetch([](const std::vector<std::string>& names) {
        std::vector<ConfigType> types;
        for (const auto& name : names) {
            if (auto type = fromRawValue<ConfigType>(name))
                types.push_back(*type);
        }
        return dataOf<ConfiguresResponse>(API::configures(types));
    });
}

void ProgramServices::installLoginItem(const std::filesystem::path& programPath) {
    SetStartupItemHelper::configureShared(
        std::make_shared<LinuxLoginItem>(AppInfo::bundleIdentifier(), programPath, "Velkor"), [](bool enabled) {
            UserDefault<bool>(storageKey(UserDefaultKey::autoStart), StorageLevel::global, false).set(enabled);
        });
}

void ProgramServices::installAnalyticsSinks() {
    RoomAnalytics::setSink([](const RoomAnalyticsEvent& event) {
        std::vector<StatisticsParam> params;
        for (const auto& [key, value] : event.params)
            params.push_back({StatisticParamKey(key), Morvith::AnyValue(value)});
        std::optional<std::map<std::string, std::string>> extra;
        if (!event.errorExtra.empty())
            extra.emplace(event.errorExtra.begin(), event.errorExtra.end());
        DataEvent(event.eventId, params, event.error ? StatisticsEvent::errorInfo(event.error, extra) : std::nullopt);
    });
}

void ProgramServices::installLanguageLookup() {
    LocalizedTable::setLanguageLookup(LanguageTable::lookupInMainBundle);
}

AppDelegateServices ProgramServices::make(const std::filesystem::path& programPath,
                                          std::function<std::shared_ptr<AppDelegate>()> delegate) {
    AppDelegateServices s;
    s.programPath = programPath;
    s.programDataFolder = FilePathUtils::programFolder();
    s.programStateFolder = FilePathUtils::programStateFolder();

    s.engine.initialize = [](const std::string& log, const std::string& controlled, const std::string& config) {
        return StreamerManager::share().initialize(log, controlled, config);
    };
    s.engine.deleteSelf = [] { return StreamerManager::share().deleteSelf(); };
    s.engine.setLogHandlers = [](auto verbose, auto debug, auto info) {
        auto& bridge = StreamerManager::share();
        bridge.setVerboseLogHandler(std::move(verbose));
        bridge.setDebugLogHandler(std::move(debug));
        bridge.setInfoLogHandler(std::move(info));
    };
    s.engine.version = [] { return StreamerManager::share().streamerVersion(); };

    s.serviceBaseURL = [] { return Environment::baseURL(); };
    s.requestHeaders = [] { return API::headers(); };
    s.initDevice = [] { return dataOf<DeviceInitResponse>(API::initDevice()); };
    s.fetchForce = [] { return dataOf<CheckUpdateResponse>(API::fetchForce()); };
    s.getDravinLogConfig = [] { return dataOf<DravinResponse>(API::getDravinLogConfig()); };
    s.feedbackConfigure = [] { return dataOf<DravinResponse>(API::feedbackConfigure()); };
    s.roomUploadLog = [](const std::string& collectId) {
        return makeAPIRequest<BaseResponse>(API::roomUploadLog(collectId)).asVoid();
    };
    WakeOnLanManager::installShared(std::make_shared<WakeOnLanManager>(
        std::make_shared<LinuxNetworkInterfaces>(),
        WakeOnLanManager::Options{.limitedBroadcastAddress = BuildSettings::kWakeOnLanBroadcast}));
    s.uploadNetworkInfoForWakeOnLan = [] { WakeOnLanManager::shared().uploadNetworkInfoForWakeOnLan(); };

    auto& a = s.analytics;
    a.dataEvent = [](const std::string& id, const ShellEventParams& params, const std::optional<Error>& error) {
        DataEvent(id, statisticsParams(params), error ? StatisticsEvent::errorInfo(error) : std::nullopt);
    };
    a.report = [](const std::string& id, const ShellEventParams& params) {
        StatisticsEvent::report(id, statisticsParams(params));
    };
    a.refreshReportLimits = [] { PageEventSentManager::shared().refreshConfig(); };
    a.push = [](const std::string& name, const ShellEventMap& params) {
        Pindle::PindleEvent::create(name, pindleMap(params))->push();
    };
    a.launchEvent = [] {
        const LaunchEvent event(LaunchEvent::app_open{});
        return std::pair<std::string, ShellEventMap>{event.eventName(), shellMap(event.eventParams())};
    };
    a.setupEventLibrary = [](const EventLibrarySetup& setup) {
        auto config = std::make_shared<Morvith::MorvithConfig>();
        config->setGetRequestHeader(
            [headers = setup.requestHeaders]() { return headers ? std::optional(headers()) : std::nullopt; });
        config->setVantorURL(setup.vantorURL);
        config->setPath(setup.path);
        if (setup.signRequests)
            config->setRequestPlugins({std::make_shared<MorvithSignPlugin>()});
        Morvith::Morvith::shared().setup(config, {.transport = std::make_shared<Morvith::HTTPTransport>(httpClient())});
        Morvith::setLogLevel(Morvith::DebugLevel::info);
    };
    a.flushEventLibrary = [] { Morvith::flush(); };
    a.setupAnalyticsLibrary = [] { TrackProtocol::setupPindle(); };

    if (!s.programStateFolder.empty())
        s.crashReporter = std::make_shared<CrashReporter>(s.programStateFolder / "CrashReports");
    s.logUploadTransport = std::make_shared<DravinLogUploadTransport>();
    s.setupFeedback = [delegate] {
        static auto host = std::make_shared<FeedbackHost>(delegate);
        auto& quillet = Quillet::Quillet::shared();
        quillet->dataSource = host;
        quillet->delegate = host;
    };
    s.initializeKeyValueStoreRoot = [](const std::filesystem::path& root) { LmdbEnvironment::initialize(root); };
    s.workspace = std::make_shared<LinuxWorkspace>();
    s.persistBeforeExit = [] {
        FileTransferStoreManager::shared().waitForWrites();
        Pindle::Pindle::persistCurrentEvents();
        Morvith::storeLogs();
        if (auto preferences = Preferences::standard())
            preferences->synchronize();
    };
    s.stopRawPointerInput = [] { IOKitForPointManager::shared().stopObserver(); };
    s.userManager = &UserManager::shared();
    s.keyValueStorage = &KeyValueStorageManager::shared();
    s.onlineParameters = &OnlineParameterManager::shared();
    s.networkMonitor = &NetworkMonitor::shared();
    s.languageHelper = &LanguageHelper::shared();
    s.launchAtLogin = [] {
        return UserDefault<bool>(storageKey(UserDefaultKey::autoStart), StorageLevel::global, false).get();
    };
    return s;
}
