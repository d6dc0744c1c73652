#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DispatchQueue;
class Timer;

// The key and mouse heart-beat: while anything pressed on the remote device is still held, a short text goes out
// every 30 ms so the remote side does not take a lost release for a held key. It keeps what is held and runs the
// timer on a worker queue. Everything but the ticks is called on the main thread.
class ControlEventTimer final {
public:
    using SendContent = std::function<void(const std::string&)>;

    static constexpr std::string_view kHeartBeatText = R"({"heartbeat":"kbd_heartbeat"})";
    static constexpr double kInterval = 0.03;

    ControlEventTimer();
    // Stops the heart-beat first; no tick runs afterwards.
    ~ControlEventTimer();
    ControlEventTimer(const ControlEventTimer&) = delete;
    ControlEventTimer& operator=(const ControlEventTimer&) = delete;

    // Codes below zero are skipped; a code is held at most once, in press order.
    void updatePressKeys(const std::vector<int64_t>& keys, bool add);
    void updateMouseKeys(const std::vector<int64_t>& buttons, bool add);
    [[nodiscard]] bool containsMouseKey(int64_t button) const;

    void tryStartHeartBeat();
    void checkStopHeartBeat();
    // The first tick goes out at once; a running heart-beat is left as it is.
    void start();
    // Waits for a tick in flight, so nothing is sent once it returns.
    void stop();

    [[nodiscard]] bool isRunning() const { return timer_ != nullptr; }

    // What the owner reads and clears when it releases everything.
    std::vector<int64_t> pressKeyValueMap;
    std::vector<int64_t> mouseKeyValueMap;

    void setSendContent(SendContent sendContent);

private:
    struct Ticker;
    static bool update(std::vector<int64_t>& list, const std::vector<int64_t>& codes, bool add);

    std::unique_ptr<DispatchQueue> queue_;
    std::shared_ptr<Ticker> ticker_;
    std::unique_ptr<Timer> timer_;
};
