#pragma once

#include "MorvithSDK/DebugLevel.h"
#include "MorvithSDK/Event.h"
#include "MorvithSDK/MorvithConfig.h"
#include "MorvithSDK/Request.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace Morvith {

class CacheManager;
class LogManager;
class LogPool;
class NetworkManager;

// The event library's facade. The program sets it up once at launch, on the main thread; from then on every event
// pushed from any thread is copied into a pooled record, batched and posted to the configured endpoint. Batches
// that could not be sent and pending events survive a crash, a fault signal or a quit in a stored-log file and
// go out again after the next start.
class Morvith final {
public:
    // Where set-up gets what lies outside the library; the program takes the defaults.
    struct Environment {
        // Null: HTTPS through the program's HTTP client (HTTPTransport).
        std::shared_ptr<Transport> transport;
        // Empty: "StoredLogs.plist" in the program's private data folder.
        std::filesystem::path storedPath;
        bool monitorCrashes = true;
    };

    // The process-wide facade, made on first use.
    [[nodiscard]] static Morvith& shared();

    Morvith();
    ~Morvith();
    Morvith(const Morvith&) = delete;
    Morvith& operator=(const Morvith&) = delete;

    // Keeps the configuration (later changes are seen where MorvithConfig says) and builds the components. The
    // batches an earlier run stored wait for the first delivery of this run. A second call does nothing.
    void setup(std::shared_ptr<MorvithConfig> config);
    void setup(std::shared_ptr<MorvithConfig> config, Environment environment);

    // Copies the event now; waits while a full batch is being handed over by another thread. Before set-up the
    // event is dropped.
    void push(const Event& event);
    void setLogLevel(DebugLevel level);
    // Hands every pending event to the uploader and returns without waiting for the network. The completion runs
    // at once when nothing is pending, otherwise on the uploader's queue once that upload is settled.
    void flush(std::function<void()> completion = {});
    // An orderly quit: writes the kept batches and the pending events to the stored-log file now.
    void storeLogs();

    [[nodiscard]] std::shared_ptr<MorvithConfig> config() const;
    [[nodiscard]] bool isSetUp() const { return components_.load() != nullptr; }
    // The components set-up built; null before.
    [[nodiscard]] std::shared_ptr<NetworkManager> networkManager() const;
    [[nodiscard]] std::shared_ptr<LogPool> logPool() const;

    [[nodiscard]] static std::filesystem::path defaultStoredPath();

private:
    struct Components;

    mutable std::mutex mutex_;
    std::shared_ptr<MorvithConfig> config_;
    std::atomic<Components*> components_{nullptr};
};

// The type-level operations of the library, on the shared facade.
void setup(std::shared_ptr<MorvithConfig> config);
void push(const Event& event);
void setLogLevel(DebugLevel level);
void flush(std::function<void()> completion = {});
void storeLogs();

} // namespace Morvith
