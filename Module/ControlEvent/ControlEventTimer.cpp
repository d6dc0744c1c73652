#include "Module/ControlEvent/ControlEventTimer.h"

#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Timer.h"

#include <algorithm>
#include <atomic>
#include <mutex>

// What a tick reaches: the send closure and whether this run of the timer is still wanted. Ticks hold it weakly.
struct ControlEventTimer::Ticker {
    std::mutex mutex;
    SendContent sendContent;
    std::atomic<uint64_t> generation{0};

    void tick(uint64_t expected) {
        SendContent send;
        {
            std::lock_guard lock(mutex);
            if (generation.load() != expected)
                return;
            send = sendContent;
        }
        if (send)
            send(std::string(kHeartBeatText));
    }
};

ControlEventTimer::ControlEventTimer()
    : queue_(std::make_unique<DispatchQueue>("com.velkor.controlEvent.heartBeat")),
      ticker_(std::make_shared<Ticker>()) {}

ControlEventTimer::~ControlEventTimer() {
    stop();
}

void ControlEventTimer::setSendContent(SendContent sendContent) {
    std::lock_guard lock(ticker_->mutex);
    ticker_->sendContent = std::move(sendContent);
}

bool ControlEventTimer::update(std::vector<int64_t>& list, const std::vector<int64_t>& codes, bool add) {
    bool changed = false;
    for (int64_t code : codes) {
        if (code < 0)
            continue;
        auto found = std::find(list.begin(), list.end(), code);
        if (add) {
            if (found == list.end()) {
                list.push_back(code);
                changed = true;
            }
        } else if (found != list.end()) {
            list.erase(std::remove(list.begin(), list.end(), code), list.end());
            changed = true;
        }
    }
    return changed;
}

void ControlEventTimer::updatePressKeys(const std::vector<int64_t>& keys, bool add) {
    if (!update(pressKeyValueMap, keys, add))
        return;
    add ? tryStartHeartBeat() : checkStopHeartBeat();
}

void ControlEventTimer::updateMouseKeys(const std::vector<int64_t>& buttons, bool add) {
    if (!update(mouseKeyValueMap, buttons, add))
        return;
    add ? tryStartHeartBeat() : checkStopHeartBeat();
}

bool ControlEventTimer::containsMouseKey(int64_t button) const {
    return std::find(mouseKeyValueMap.begin(), mouseKeyValueMap.end(), button) != mouseKeyValueMap.end();
}

void ControlEventTimer::tryStartHeartBeat() {
    if (pressKeyValueMap.empty() && mouseKeyValueMap.empty())
        return;
    Log::debug("按键/鼠标心跳-还有操作-保持心跳");
    start();
}

void ControlEventTimer::checkStopHeartBeat() {
    if (!pressKeyValueMap.empty() || !mouseKeyValueMap.empty())
        return;
    Log::debug("按键/鼠标心跳-没有操作-停止心跳");
    stop();
}

void ControlEventTimer::start() {
    if (timer_)
        return;
    Log::debug("按键/鼠标心跳-开启心跳定时器");
    const uint64_t generation = ticker_->generation.load();
    std::weak_ptr<Ticker> weak = ticker_;
    auto tick = [weak, generation] {
        if (auto ticker = weak.lock())
            ticker->tick(generation);
    };
    queue_->async(tick);
    timer_ = std::make_unique<Timer>(kInterval, true, tick, *queue_);
}

void ControlEventTimer::stop() {
    if (!timer_)
        return;
    {
        // Taken under the lock a tick holds while it decides, so a tick either finished sending or sees the stop.
        std::lock_guard lock(ticker_->mutex);
        ticker_->generation.fetch_add(1);
    }
    timer_.reset();
    // A tick that already passed its check may still be sending: wait for it on the serial queue.
    queue_->sync([] {});
    Log::debug("按键/鼠标心跳-关闭心跳定时器");
}
