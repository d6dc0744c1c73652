#pragma once

#include "Quarn/quarn.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Records every callback of the engine for the tests, through one exchange of each side.
struct EngineEvent {
    enum class Kind {
        roomState,
        peerState,
        data,
        mediaTrack,
        removeTrack,
        frameChange,
        push,
        stats,
        natInfo,
        negotiation,
        eventReport,
        peer,     // controlled side: OnAppData
        peerData, // controlled side: OnReceiveDataChannel
    };
    Kind kind;
    bool controller = true;
    uint32_t handle = 0;
    uint32_t peer = 0;
    uint32_t state = 0;
    int32_t code = 0;
    uint32_t channel = 0;
    std::string bytes;
    ViewPortModel viewPort{};
    int32_t frameChange = 0;
    // Faults the tests look for.
    bool onTestThread = false;
    bool beforeCreatingCallReturned = false;
    bool afterEnd = false;
};

class EngineRecorder final {
public:
    using Kind = EngineEvent::Kind;
    static constexpr std::chrono::milliseconds kLimit{10000};

    static EngineRecorder& shared();

    [[nodiscard]] const Controller& controller() const { return *controller_; }
    [[nodiscard]] const Controlled& controlled() const { return *controlled_; }

    // Creating and ending calls that tell the recorder when a handle exists and when it has ended.
    uint32_t login(const std::string& token, const std::vector<std::string>& servers, int32_t reconnectDelay = 0);
    uint32_t create(const std::string& token, const std::vector<std::string>& servers, int32_t reconnectDelay = 0);
    int32_t exit(uint32_t handle);
    int32_t destroy(uint32_t handle);

    [[nodiscard]] std::vector<EngineEvent> events(uint32_t handle) const;
    [[nodiscard]] std::vector<EngineEvent> events(uint32_t handle, Kind kind) const;
    [[nodiscard]] std::vector<EngineEvent> all() const;
    // Real-time waits for work on the engine's threads; false when the limit passed first.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kLimit);
    bool waitForCount(uint32_t handle, Kind kind, size_t count, std::chrono::milliseconds limit = kLimit);
    // The first event of that kind with that state, waiting for it.
    bool waitForState(uint32_t handle, Kind kind, uint32_t state, std::chrono::milliseconds limit = kLimit);

    // Runs the action inside the callback of the next event of that handle (once), on the engine's thread.
    void onNextEvent(uint32_t handle, std::function<void(const EngineEvent&)> action);

    void record(EngineEvent event);

private:
    EngineRecorder();
    uint32_t make(bool controller, const std::string& token, const std::vector<std::string>& servers,
                  int32_t reconnectDelay);

    const std::thread::id testThread_;
    const Controller* controller_;
    const Controlled* controlled_;
    // Held across a creating call and the note of its handle, as a caller that registers a handle would do: a
    // callback that comes right as the call returns waits for the note instead of being taken for an early one.
    std::mutex creating_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<EngineEvent> events_;
    std::set<uint32_t> returned_;
    std::set<uint32_t> ended_;
    uint32_t hookHandle_ = 0;
    std::function<void(const EngineEvent&)> hook_;
};
