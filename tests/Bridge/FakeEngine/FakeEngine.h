#pragma once

#include "Quarn/quarn.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// An in-process engine behind the two exchanges, for tests of the bridge and the rooms: it records every entry
// point called, answers with scripted results, and lets tests make callbacks from threads of its own, as the
// engine would. Handles start at 1 and are never reused in a process.
class FakeEngine final {
public:
    struct Call {
        std::string name;
        uint32_t handle = 0;
        std::string bytes;
        uint32_t track = 0;
        uint32_t renderFlag = 0;
        void* view = nullptr;
        std::string token;
        std::vector<std::string> servers;
        uint32_t serverCount = 0;
        int32_t connectTimeout = 0;
        int32_t reconnectDelay = 0;
        std::string reportToken;
        std::string reportUrl;
        std::optional<std::string> appData;
        std::optional<std::string> controlId;
        bool appDataPointerNull = false;
        bool controlIdPointerNull = false;
    };
    using Script = std::function<void(FakeEngine& engine, uint32_t handle)>;

    static FakeEngine& shared();

    // Waits for the engine's threads, then forgets the calls, the scripts and the results.
    void reset();
    // Joins every engine thread started so far.
    void settle();

    [[nodiscard]] std::vector<Call> calls() const;
    [[nodiscard]] std::vector<Call> calls(const std::string& name) const;
    [[nodiscard]] size_t count(const std::string& name) const;

    // The result an entry point answers with (0 unless set); loginRoom and createRoom answer handles.
    void setResult(const std::string& name, int32_t result);
    // The next login or creation answers this handle instead of a new one (0 for a refused login).
    void setNextHandle(uint32_t handle);
    void setDecodeCapability(std::optional<std::string> text);

    // Run on an engine thread started inside the entry point, so they overlap the caller's own work after it.
    void onLogin(Script script);
    void onCreate(Script script);
    void onConnect(Script script);
    // Run on the caller's thread inside loginRoom and createRoom, before they return: a slow engine call.
    void insideOpen(Script script);

    // Callbacks as the engine makes them: on a thread of the engine, joined before returning.
    void onEngineThread(const std::function<void()>& body);
    void startEngineThread(std::function<void()> body);
    [[nodiscard]] const ControllerCallback& controller() const { return *controllerCallbacks_; }
    [[nodiscard]] const ControlledCallback& controlled() const { return *controlledCallbacks_; }

    void controllerRoomState(uint32_t handle, uint32_t state, int32_t errorCode = 0);
    void controllerPeerState(uint32_t handle, uint32_t state, int32_t errorCode = 0);
    void controllerData(uint32_t handle, uint32_t channel, const std::string& bytes);
    void controlledRoomState(uint32_t handle, uint32_t state, int32_t errorCode = 0);

    // Entry points (the tables call these).
    const ControllerCallback* controllerCallbacks_ = nullptr;
    const ControlledCallback* controlledCallbacks_ = nullptr;
    void record(Call call);
    int32_t resultOf(const std::string& name) const;
    uint32_t newHandle();
    Script scriptFor(const std::string& name) const;
    std::optional<std::string> decodeCapability() const;

private:
    FakeEngine() = default;

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::map<std::string, int32_t> results_;
    std::map<std::string, Script> scripts_;
    std::optional<uint32_t> nextHandle_;
    uint32_t lastHandle_ = 0;
    std::optional<std::string> decodeCapability_ = std::string("{\"decoders\":[]}");
    std::string capabilityStorage_;
    std::mutex threadsMutex_;
    std::vector<std::thread> threads_;
};
