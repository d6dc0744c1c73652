#include "tests/Bridge/FakeEngine/FakeEngine.h"

namespace {

FakeEngine& engine() {
    return FakeEngine::shared();
}

std::string text(const char* value, uint32_t length) {
    return value ? std::string(value, length) : std::string();
}

FakeEngine::Call roomCall(const char* name, const RoomParams* params) {
    FakeEngine::Call call;
    call.name = name;
    call.token = text(params->token, params->token_length);
    call.serverCount = params->server_count;
    for (uint32_t i = 0; i < params->server_count; ++i)
        call.servers.push_back(text(params->server_list[i], params->server_lengths[i]));
    call.connectTimeout = params->connect_timeout;
    call.reconnectDelay = params->reconnect_delay;
    call.reportToken = text(params->report_token, params->report_token_length);
    call.reportUrl = text(params->report_url, params->report_url_length);
    return call;
}

uint32_t openRoom(const char* name, const RoomParams* params) {
    auto call = roomCall(name, params);
    call.handle = engine().newHandle();
    const uint32_t handle = call.handle;
    engine().record(std::move(call));
    if (auto script = engine().scriptFor(name)) {
        engine().startEngineThread([script, handle] { script(engine(), handle); });
    }
    if (auto inside = engine().scriptFor("insideOpen"))
        inside(engine(), handle);
    return handle;
}

int32_t simple(const char* name, uint32_t handle) {
    FakeEngine::Call call;
    call.name = name;
    call.handle = handle;
    engine().record(std::move(call));
    return engine().resultOf(name);
}

int32_t send(const char* name, uint32_t handle, const uint8_t* data, uint32_t length) {
    FakeEngine::Call call;
    call.name = name;
    call.handle = handle;
    call.bytes = length ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
    engine().record(std::move(call));
    return engine().resultOf(name);
}

int32_t initialize(const char* logPath, const char* configPath, int32_t) {
    FakeEngine::Call call;
    call.name = "initialize";
    call.token = logPath ? logPath : "";
    call.reportUrl = configPath ? configPath : "";
    engine().record(std::move(call));
    return engine().resultOf("initialize");
}

int32_t finalize() {
    return simple("finalize", 0);
}

uint32_t loginRoom(const RoomParams* params) {
    return openRoom("loginRoom", params);
}

int32_t exitRoom(uint32_t handle) {
    return simple("exitRoom", handle);
}

int32_t connect(uint32_t handle, const ConnectParams* params) {
    FakeEngine::Call call;
    call.name = "connect";
    call.handle = handle;
    call.appDataPointerNull = params->app_data == nullptr;
    call.controlIdPointerNull = params->control_id == nullptr;
    if (params->app_data)
        call.appData = std::string(reinterpret_cast<const char*>(params->app_data), params->app_data_length);
    if (params->control_id)
        call.controlId = std::string(params->control_id, params->control_id_length);
    engine().record(std::move(call));
    if (auto script = engine().scriptFor("connect"))
        engine().startEngineThread([script, handle] { script(engine(), handle); });
    return engine().resultOf("connect");
}

int32_t disconnect(uint32_t handle) {
    return simple("disconnect", handle);
}

int32_t startVideoRender(uint32_t handle, const VideoRenderConfig* config) {
    FakeEngine::Call call;
    call.name = "startVideoRender";
    call.handle = handle;
    call.view = config->view;
    call.track = config->video_track_index;
    call.renderFlag = config->render_flag;
    engine().record(std::move(call));
    return engine().resultOf("startVideoRender");
}

int32_t startAudioRender(uint32_t handle, const uint32_t* track) {
    FakeEngine::Call call;
    call.name = "startAudioRender";
    call.handle = handle;
    call.track = *track;
    engine().record(std::move(call));
    return engine().resultOf("startAudioRender");
}

int32_t stopRender(const char* name, uint32_t handle, uint32_t track) {
    FakeEngine::Call call;
    call.name = name;
    call.handle = handle;
    call.track = track;
    engine().record(std::move(call));
    return engine().resultOf(name);
}

int32_t stopVideoRender(uint32_t handle, uint32_t track) {
    return stopRender("stopVideoRender", handle, track);
}

int32_t stopAudioRender(uint32_t handle, uint32_t track) {
    return stopRender("stopAudioRender", handle, track);
}

int32_t sendControlData(uint32_t handle, const uint8_t* data, uint32_t length) {
    return send("sendControlData", handle, data, length);
}

int32_t sendTextData(uint32_t handle, const uint8_t* data, uint32_t length) {
    return send("sendTextData", handle, data, length);
}

int32_t sendBinaryData(uint32_t handle, const uint8_t* data, uint32_t length) {
    return send("sendBinaryData", handle, data, length);
}

int32_t sendFileData(uint32_t handle, const uint8_t* data, uint32_t length) {
    return send("sendFileData", handle, data, length);
}

int32_t getConnectionStats(uint32_t handle) {
    return simple("getConnectionStats", handle);
}

int32_t getDecodeCapability(DecodeCapability* capability) {
    simple("getDecodeCapability", 0);
    const int32_t result = engine().resultOf("getDecodeCapability");
    if (result == 0) {
        static thread_local std::string storage;
        auto text = engine().decodeCapability();
        if (text) {
            storage = *text;
            capability->text = storage.c_str();
            capability->length = static_cast<uint32_t>(storage.size());
        }
    }
    return result;
}

int32_t reservedSlot() {
    return -1;
}

int32_t controlledInitialize(const char* logPath, const char* configPath, int32_t) {
    FakeEngine::Call call;
    call.name = "controlled.initialize";
    call.token = logPath ? logPath : "";
    call.reportUrl = configPath ? configPath : "";
    engine().record(std::move(call));
    return engine().resultOf("controlled.initialize");
}

int32_t controlledFinalize() {
    return simple("controlled.finalize", 0);
}

uint32_t createRoom(const RoomParams* params) {
    return openRoom("createRoom", params);
}

int32_t destroyRoom(uint32_t handle) {
    return simple("destroyRoom", handle);
}

const Controller kController = {initialize,      finalize,        loginRoom,          exitRoom,
                                connect,         disconnect,      startVideoRender,   startAudioRender,
                                stopVideoRender, stopAudioRender, sendControlData,    sendTextData,
                                sendBinaryData,  sendFileData,    getConnectionStats, getDecodeCapability,
                                reservedSlot};

Controlled makeControlled() {
    Controlled table{};
    table.initialize = controlledInitialize;
    table.finalize = controlledFinalize;
    table.createRoom = createRoom;
    table.destroyRoom = destroyRoom;
    return table;
}

const Controlled kControlled = makeControlled();

} // namespace

extern "C" const Controller* ExchangeControllerInterface(const ControllerCallback* callback) {
    engine().controllerCallbacks_ = callback;
    return &kController;
}

extern "C" const Controlled* ExchangeControlledInterface(const ControlledCallback* callback) {
    engine().controlledCallbacks_ = callback;
    return &kControlled;
}

FakeEngine& FakeEngine::shared() {
    static FakeEngine instance;
    return instance;
}

void FakeEngine::settle() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(threadsMutex_);
        threads.swap(threads_);
    }
    for (auto& thread : threads)
        thread.join();
}

void FakeEngine::reset() {
    settle();
    std::lock_guard lock(mutex_);
    calls_.clear();
    results_.clear();
    scripts_.clear();
    nextHandle_.reset();
    decodeCapability_ = std::string("{\"decoders\":[]}");
}

std::vector<FakeEngine::Call> FakeEngine::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<FakeEngine::Call> FakeEngine::calls(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<Call> matching;
    for (const auto& call : calls_) {
        if (call.name == name)
            matching.push_back(call);
    }
    return matching;
}

size_t FakeEngine::count(const std::string& name) const {
    return calls(name).size();
}

void FakeEngine::setResult(const std::string& name, int32_t result) {
    std::lock_guard lock(mutex_);
    results_[name] = result;
}

void FakeEngine::setNextHandle(uint32_t handle) {
    std::lock_guard lock(mutex_);
    nextHandle_ = handle;
}

void FakeEngine::setDecodeCapability(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    decodeCapability_ = std::move(text);
}

void FakeEngine::onLogin(Script script) {
    std::lock_guard lock(mutex_);
    scripts_["loginRoom"] = std::move(script);
}

void FakeEngine::insideOpen(Script script) {
    std::lock_guard lock(mutex_);
    scripts_["insideOpen"] = std::move(script);
}

void FakeEngine::onCreate(Script script) {
    std::lock_guard lock(mutex_);
    scripts_["createRoom"] = std::move(script);
}

void FakeEngine::onConnect(Script script) {
    std::lock_guard lock(mutex_);
    scripts_["connect"] = std::move(script);
}

void FakeEngine::onEngineThread(const std::function<void()>& body) {
    std::thread thread(body);
    thread.join();
}

void FakeEngine::startEngineThread(std::function<void()> body) {
    std::lock_guard lock(threadsMutex_);
    threads_.emplace_back(std::move(body));
}

void FakeEngine::controllerRoomState(uint32_t handle, uint32_t state, int32_t errorCode) {
    onEngineThread([&] { controller().OnRoomState(handle, state, errorCode); });
}

void FakeEngine::controllerPeerState(uint32_t handle, uint32_t state, int32_t errorCode) {
    onEngineThread([&] { controller().OnPeerConnectionState(handle, state, errorCode); });
}

void FakeEngine::controllerData(uint32_t handle, uint32_t channel, const std::string& bytes) {
    onEngineThread([&] {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const auto length = static_cast<int32_t>(bytes.size());
        switch (channel) {
        case QuarnChannelControl:
            controller().OnReceiveControlData(handle, data, length);
            break;
        case QuarnChannelText:
            controller().OnReceiveTextData(handle, data, length);
            break;
        case QuarnChannelFile:
            controller().OnReceiveFileData(handle, data, length);
            break;
        default:
            controller().OnReceiveBinaryData(handle, data, length);
            break;
        }
    });
}

void FakeEngine::controlledRoomState(uint32_t handle, uint32_t state, int32_t errorCode) {
    onEngineThread([&] { controlled().OnRoomState(handle, state, errorCode); });
}

void FakeEngine::record(Call call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

int32_t FakeEngine::resultOf(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = results_.find(name);
    return found == results_.end() ? 0 : found->second;
}

uint32_t FakeEngine::newHandle() {
    std::lock_guard lock(mutex_);
    if (nextHandle_) {
        const uint32_t handle = *nextHandle_;
        nextHandle_.reset();
        return handle;
    }
    return ++lastHandle_;
}

FakeEngine::Script FakeEngine::scriptFor(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = scripts_.find(name);
    return found == scripts_.end() ? Script() : found->second;
}

std::optional<std::string> FakeEngine::decodeCapability() const {
    std::lock_guard lock(mutex_);
    return decodeCapability_;
}
