#include "tests/Quarn/EngineRecorder.h"

namespace {

using Kind = EngineEvent::Kind;

EngineEvent event(Kind kind, bool controller, uint32_t handle) {
    EngineEvent e{kind};
    e.controller = controller;
    e.handle = handle;
    return e;
}

void record(EngineEvent e) {
    EngineRecorder::shared().record(std::move(e));
}

std::string bytesOf(const uint8_t* data, int32_t length) {
    return data && length > 0 ? std::string(reinterpret_cast<const char*>(data), size_t(length)) : std::string();
}

template <bool Controller, uint32_t Channel> void onData(uint32_t handle, const uint8_t* data, int32_t length) {
    EngineEvent e = event(Kind::data, Controller, handle);
    e.channel = Channel;
    e.bytes = bytesOf(data, length);
    record(std::move(e));
}

template <bool Controller, Kind K> void onText(uint32_t handle, const char* text) {
    EngineEvent e = event(K, Controller, handle);
    e.bytes = text ? text : "";
    record(std::move(e));
}

template <bool Controller, Kind K> void onState(uint32_t handle, uint32_t state, int32_t code) {
    EngineEvent e = event(K, Controller, handle);
    e.state = state;
    e.code = code;
    record(std::move(e));
}

template <bool Controller> void onEventReport(uint32_t handle, const char* name, int32_t, const char* json, int32_t) {
    EngineEvent e = event(Kind::eventReport, Controller, handle);
    e.bytes = std::string(name ? name : "") + " " + (json ? json : "");
    record(std::move(e));
}

void onFrameChange(uint32_t handle, int32_t frameChange, int32_t, int32_t, uint32_t track, const ViewPortModel* port) {
    EngineEvent e = event(Kind::frameChange, true, handle);
    e.frameChange = frameChange;
    e.channel = track;
    e.viewPort = *port;
    record(std::move(e));
}

void onAppData(uint32_t handle, uint32_t peer, uint32_t state, const uint8_t* data, int32_t length,
               const char* controlId) {
    EngineEvent e = event(Kind::peer, false, handle);
    e.peer = peer;
    e.state = state;
    e.bytes = bytesOf(data, length) + (controlId ? std::string("|") + controlId : "");
    record(std::move(e));
}

void onPeerData(uint32_t handle, uint32_t peer, uint32_t channel, const uint8_t* data, int32_t length) {
    EngineEvent e = event(Kind::peerData, false, handle);
    e.peer = peer;
    e.channel = channel;
    e.bytes = bytesOf(data, length);
    record(std::move(e));
}

const ControllerCallback kControllerCallbacks{
    &onText<true, Kind::mediaTrack>,
    &onText<true, Kind::removeTrack>,
    &onFrameChange,
    &onData<true, QuarnChannelControl>,
    &onData<true, QuarnChannelText>,
    &onData<true, QuarnChannelFile>,
    &onData<true, QuarnChannelBinary>,
    &onState<true, Kind::roomState>,
    &onText<true, Kind::push>,
    &onText<true, Kind::stats>,
    &onText<true, Kind::natInfo>,
    &onState<true, Kind::peerState>,
    &onEventReport<true>,
    &onText<true, Kind::negotiation>,
    nullptr,
};

// The per-peer slot stands for the four data slots here, so every message is recorded once, with its peer.
const ControlledCallback kControlledCallbacks{
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &onState<false, Kind::roomState>,
    &onText<false, Kind::push>,
    &onText<false, Kind::stats>,
    nullptr,
    nullptr,
    nullptr,
    &onAppData,
    &onState<false, Kind::peerState>,
    &onEventReport<false>,
    &onPeerData,
};

} // namespace

EngineRecorder& EngineRecorder::shared() {
    static EngineRecorder recorder;
    return recorder;
}

EngineRecorder::EngineRecorder()
    : testThread_(std::this_thread::get_id()), controller_(ExchangeControllerInterface(&kControllerCallbacks)),
      controlled_(ExchangeControlledInterface(&kControlledCallbacks)) {}

uint32_t EngineRecorder::make(bool controller, const std::string& token, const std::vector<std::string>& servers,
                              int32_t reconnectDelay) {
    std::vector<const char*> list;
    std::vector<uint32_t> lengths;
    for (const auto& server : servers) {
        list.push_back(server.c_str());
        lengths.push_back(uint32_t(server.size()));
    }
    const RoomParams params{token.c_str(),
                            uint32_t(token.size()),
                            list.data(),
                            lengths.data(),
                            uint32_t(list.size()),
                            5000,
                            reconnectDelay,
                            "",
                            0,
                            "",
                            0};
    std::lock_guard creating(creating_);
    const uint32_t handle = controller ? controller_->loginRoom(&params) : controlled_->createRoom(&params);
    std::lock_guard lock(mutex_);
    returned_.insert(handle);
    return handle;
}

uint32_t EngineRecorder::login(const std::string& token, const std::vector<std::string>& servers,
                               int32_t reconnectDelay) {
    return make(true, token, servers, reconnectDelay);
}

uint32_t EngineRecorder::create(const std::string& token, const std::vector<std::string>& servers,
                                int32_t reconnectDelay) {
    return make(false, token, servers, reconnectDelay);
}

int32_t EngineRecorder::exit(uint32_t handle) {
    const int32_t result = controller_->exitRoom(handle);
    std::lock_guard lock(mutex_);
    ended_.insert(handle);
    return result;
}

int32_t EngineRecorder::destroy(uint32_t handle) {
    const int32_t result = controlled_->destroyRoom(handle);
    std::lock_guard lock(mutex_);
    ended_.insert(handle);
    return result;
}

void EngineRecorder::record(EngineEvent e) {
    std::function<void(const EngineEvent&)> hook;
    e.onTestThread = std::this_thread::get_id() == testThread_;
    if (!e.onTestThread) {
        std::lock_guard creating(creating_);
    }
    {
        std::lock_guard lock(mutex_);
        e.beforeCreatingCallReturned = !returned_.count(e.handle);
        e.afterEnd = ended_.count(e.handle) > 0;
        events_.push_back(e);
        if (hook_ && hookHandle_ == e.handle) {
            hook = std::move(hook_);
            hook_ = nullptr;
        }
    }
    changed_.notify_all();
    if (hook)
        hook(e);
}

std::vector<EngineEvent> EngineRecorder::events(uint32_t handle) const {
    std::lock_guard lock(mutex_);
    std::vector<EngineEvent> found;
    for (const auto& e : events_) {
        if (e.handle == handle)
            found.push_back(e);
    }
    return found;
}

std::vector<EngineEvent> EngineRecorder::events(uint32_t handle, Kind kind) const {
    std::vector<EngineEvent> found = events(handle);
    std::erase_if(found, [&](const EngineEvent& e) { return e.kind != kind; });
    return found;
}

std::vector<EngineEvent> EngineRecorder::all() const {
    std::lock_guard lock(mutex_);
    return events_;
}

bool EngineRecorder::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    for (;;) {
        lock.unlock();
        const bool met = condition();
        lock.lock();
        if (met)
            return true;
        // Some conditions change outside the recorder (a render target's count), so look again now and then.
        const auto slice = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
        changed_.wait_until(lock, slice);
        if (std::chrono::steady_clock::now() >= deadline) {
            lock.unlock();
            return condition();
        }
    }
}

bool EngineRecorder::waitForCount(uint32_t handle, Kind kind, size_t count, std::chrono::milliseconds limit) {
    return waitFor([&] { return events(handle, kind).size() >= count; }, limit);
}

bool EngineRecorder::waitForState(uint32_t handle, Kind kind, uint32_t state, std::chrono::milliseconds limit) {
    return waitFor(
        [&] {
            for (const auto& e : events(handle, kind)) {
                if (e.state == state)
                    return true;
            }
            return false;
        },
        limit);
}

void EngineRecorder::onNextEvent(uint32_t handle, std::function<void(const EngineEvent&)> action) {
    std::lock_guard lock(mutex_);
    hookHandle_ = handle;
    hook_ = std::move(action);
}
