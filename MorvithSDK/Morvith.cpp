/*
 * Builds the components once and routes the public calls to them. setup() wires everything in a
 * private object and publishes its pointer last, so push, flush and storeLogs can read it without
 * a lock and see either nothing or the complete set. Until then, push and storeLogs have no
 * effect.
 */
#include "MorvithSDK/Morvith.h"

#include "MorvithSDK/CacheManager.h"
#include "MorvithSDK/CrashMonitor.h"
#include "MorvithSDK/HTTPTransport.h"
#include "MorvithSDK/LogManager.h"
#include "MorvithSDK/LogPool.h"
#include "MorvithSDK/NetworkManager.h"
#include "Platform/Bundle.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"

namespace Morvith {

struct Morvith::Components {
    std::shared_ptr<CacheManager> cacheManager;
    std::shared_ptr<NetworkManager> networkManager;
    std::shared_ptr<LogManager> logManager;
    std::shared_ptr<LogPool> logPool;
    CrashMonitor crashManager;
};

Morvith& Morvith::shared() {
    // Lives until the process ends, like everything it builds.
    static auto* facade = new Morvith();
    return *facade;
}

Morvith::Morvith() : config_(std::make_shared<MorvithConfig>()) {}

Morvith::~Morvith() {
    delete components_.exchange(nullptr);
}

void Morvith::setup(std::shared_ptr<MorvithConfig> config) {
    setup(std::move(config), Environment{});
}

void Morvith::setup(std::shared_ptr<MorvithConfig> config, Environment environment) {
    std::lock_guard lock(mutex_);
    // A second set-up changes nothing, not even config_. A null config leaves the facade as it
    // was, so a later call can still succeed.
    if (components_.load() || !config)
        return;
    config_ = config;
    if (!environment.transport)
        environment.transport = std::make_shared<HTTPTransport>();
    if (environment.storedPath.empty())
        environment.storedPath = defaultStoredPath();

    auto components = std::make_unique<Components>();
    components->cacheManager = std::make_shared<CacheManager>(environment.storedPath);
    components->networkManager = std::make_shared<NetworkManager>(config, environment.transport);
    components->logManager = LogManager::create(*config);
    // Takes its size from the setting that also sizes the manager's gate: an event admitted
    // without a free record would end the process in LogManager::add.
    components->logPool = std::make_shared<LogPool>(config->logCapacity.load());
    // Registration order is file order: the network manager's batches are stored ahead of the
    // pending events.
    components->cacheManager->addCacheDelegate(components->networkManager);
    components->cacheManager->addCacheDelegate(components->logManager);
    components->networkManager->loadStoredLogs(*components->cacheManager);
    // Both links must be set before the components are published, since a push needs them. A timer
    // tick before this finds an empty list and returns without using either. They are weak;
    // Components holds the owners.
    components->logManager->networkDelegate = components->networkManager;
    components->logManager->logPoolDelegate = components->logPool;
    if (environment.monitorCrashes)
        components->crashManager.start(components->cacheManager);
    components_.store(components.release());
}

void Morvith::push(const Event& event) {
    if (Components* components = components_.load())
        components->logManager->add(event);
}

void Morvith::setLogLevel(DebugLevel level) {
    // Before set-up this reaches the config made by the constructor, so config() is not null here;
    // setup() later puts the caller's config in its place.
    config()->logLevel.store(level);
}

// Without components nothing can be pending, so the completion runs at once on the calling thread
// and a caller waiting for it is not left hanging.
void Morvith::flush(std::function<void()> completion) {
    if (Components* components = components_.load())
        components->logManager->flush(std::move(completion));
    else if (completion)
        completion();
}

void Morvith::storeLogs() {
    if (Components* components = components_.load())
        components->cacheManager->storeLogs();
}

// Locks because setup() may be assigning config_ on another thread, and copying a shared_ptr
// during that assignment is a data race.
std::shared_ptr<MorvithConfig> Morvith::config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

std::shared_ptr<NetworkManager> Morvith::networkManager() const {
    Components* components = components_.load();
    return components ? components->networkManager : nullptr;
}

std::shared_ptr<LogPool> Morvith::logPool() const {
    Components* components = components_.load();
    return components ? components->logPool : nullptr;
}

// An identifier of com.example.app gives com.example.app/StoredLogs.plist under the
// application-support folder; a program without one uses no_bundle_id as the folder instead.
std::filesystem::path Morvith::defaultStoredPath() {
    std::string folder = Bundle::main()->bundleIdentifier();
    if (folder.empty())
        folder = "no_bundle_id";
    return Paths::applicationSupport() / folder / "StoredLogs.plist";
}

void setup(std::shared_ptr<MorvithConfig> config) {
    Morvith::shared().setup(std::move(config));
}

void push(const Event& event) {
    Morvith::shared().push(event);
}

void setLogLevel(DebugLevel level) {
    Morvith::shared().setLogLevel(level);
}

void flush(std::function<void()> completion) {
    Morvith::shared().flush(std::move(completion));
}

void storeLogs() {
    Morvith::shared().storeLogs();
}

} // namespace Morvith
