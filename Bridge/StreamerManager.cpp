#include "Bridge/StreamerManager.h"

#include "Bridge/StreamerManager+Tables.h"
#include "Bridge/StreamerViewContainer.h"
#include "Platform/DispatchQueue.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

constexpr char kStreamerVersion[] = "V2.3.10";

// Engine calls take C strings: texts that hold a NUL end there, as they would for the engine.
struct CString {
    explicit CString(std::string_view text) : value(text.substr(0, std::min(text.find('\0'), text.size()))) {}
    [[nodiscard]] const char* c_str() const { return value.c_str(); }
    [[nodiscard]] uint32_t length() const { return static_cast<uint32_t>(value.size()); }
    std::string value;
};

std::string listText(const std::vector<std::string>& list) {
    std::string text = "(";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i)
            text += ", ";
        text += list[i];
    }
    return text + ")";
}

// The record and the temporary storage its pointers refer to; valid while the object lives.
struct RoomParamsStorage {
    RoomParamsStorage(const std::string& token, const std::vector<std::string>& serverList, int32_t connectTimeout,
                      int32_t reconnectDelay, const std::string& reportToken, const std::string& reportUrl)
        : tokenText(token), reportTokenText(reportToken), reportUrlText(reportUrl) {
        for (const auto& server : serverList)
            servers.emplace_back(server);
        for (const auto& server : servers) {
            serverPointers.push_back(server.c_str());
            serverLengths.push_back(server.length());
        }
        params.token = tokenText.c_str();
        params.token_length = tokenText.length();
        params.server_list = serverPointers.empty() ? nullptr : serverPointers.data();
        params.server_lengths = serverLengths.empty() ? nullptr : serverLengths.data();
        params.server_count = static_cast<uint32_t>(servers.size());
        params.connect_timeout = connectTimeout;
        params.reconnect_delay = reconnectDelay;
        params.report_token = reportTokenText.c_str();
        params.report_token_length = reportTokenText.length();
        params.report_url = reportUrlText.c_str();
        params.report_url_length = reportUrlText.length();
    }

    CString tokenText;
    CString reportTokenText;
    CString reportUrlText;
    std::vector<CString> servers;
    std::vector<const char*> serverPointers;
    std::vector<uint32_t> serverLengths;
    RoomParams params{};
};

} // namespace

StreamerManager& StreamerManager::share() {
    // Never destroyed: the engine keeps the addresses of the callback tables for the life of the process.
    static StreamerManager* instance = new StreamerManager;
    return *instance;
}

StreamerManager::StreamerManager() : tables_(std::make_unique<Tables>()) {
    // Each registry exists before the exchange that lets the engine call into it.
    controllerDelegates_ = std::make_unique<Registry>();
    fillControllerCallbacks(tables_->controllerCallback);
    videoControlQueue_ = std::make_unique<DispatchQueue>("Tolm.videoControlThread");
    tables_->controller = ExchangeControllerInterface(&tables_->controllerCallback);
    controlledDelegates_ = std::make_unique<Registry>();
    fillControlledCallbacks(tables_->controlledCallback);
    tables_->controlled = ExchangeControlledInterface(&tables_->controlledCallback);
}

StreamerManager::~StreamerManager() = default;

uint64_t StreamerManager::initialize(const std::string& logPath, const std::string& controlledLogPath,
                                     const std::string& configPath) {
    const CString log(logPath), controlledLog(controlledLogPath), config(configPath);
    const int32_t controllerResult = tables_->controller->initialize(log.c_str(), config.c_str(), 0);
    const int32_t controlledResult = tables_->controlled->initialize(controlledLog.c_str(), config.c_str(), 0);
    logf("StreamerMethod-> initialize %ld, %ld", long(controllerResult), long(controlledResult));
    return static_cast<uint64_t>(static_cast<int64_t>(controllerResult));
}

uint64_t StreamerManager::deleteSelf() {
    const int32_t controllerResult = tables_->controller->finalize();
    const int32_t controlledResult = tables_->controlled->finalize();
    logf("StreamerMethod-> finalize controller_result %ld, controlled_result %ld", long(controllerResult),
         long(controlledResult));
    return static_cast<uint64_t>(static_cast<int64_t>(controllerResult));
}

std::string StreamerManager::streamerVersion() const {
    return kStreamerVersion;
}

uint32_t StreamerManager::formatHandle(uint64_t handle) {
    return static_cast<uint32_t>(handle);
}

uint64_t StreamerManager::loginRoomWithToken(const std::string& token, const std::vector<std::string>& serverList,
                                             int32_t connectTimeout, int32_t reconnectDelay,
                                             const std::string& reportToken, const std::string& reportUrl,
                                             const std::shared_ptr<StreamerDelegate>& delegate) {
    RoomParamsStorage storage(token, serverList, connectTimeout, reconnectDelay, reportToken, reportUrl);
    const uint32_t handle = openRegistered(
        *controllerDelegates_, [&] { return tables_->controller->loginRoom(&storage.params); }, delegate);
    logf("StreamerMethod-> loginRoomWith serverList %s --> handle:%u", listText(serverList).c_str(), handle);
    return handle;
}

uint64_t StreamerManager::createRoomWithToken(const std::string& token, const std::vector<std::string>& serverList,
                                              int32_t connectTimeout, int32_t reconnectDelay,
                                              const std::string& reportToken, const std::string& reportUrl,
                                              const std::shared_ptr<StreamerDelegate>& delegate) {
    RoomParamsStorage storage(token, serverList, connectTimeout, reconnectDelay, reportToken, reportUrl);
    const uint32_t handle = openRegistered(
        *controlledDelegates_, [&] { return tables_->controlled->createRoom(&storage.params); }, delegate);
    logf("StreamerMethod-> createRoomWith serverList %s --> handle:%u", listText(serverList).c_str(), handle);
    return handle;
}

uint32_t StreamerManager::openRegistered(Registry& registry, const std::function<uint32_t()>& open,
                                         const std::shared_ptr<StreamerDelegate>& delegate) {
    {
        std::lock_guard lock(registrationsMutex_);
        ++pendingRegistrations_;
    }
    // The engine call may take its time (or wait for its own threads); no lookup is held up by it. A state the
    // engine reports at once finds no delegate yet and waits for the registration below.
    const uint32_t handle = open();
    if (delegate)
        registry.setObject(WeakDelegate(delegate), handle);
    {
        std::lock_guard lock(registrationsMutex_);
        --pendingRegistrations_;
    }
    registrationsSettled_.notify_all();
    return handle;
}

std::optional<StreamerManager::WeakDelegate> StreamerManager::registeredDelegate(const Registry& registry,
                                                                                 uint32_t handle) const {
    if (auto found = registry.objectForKey(handle))
        return found;
    {
        std::unique_lock lock(registrationsMutex_);
        registrationsSettled_.wait(lock, [&] { return pendingRegistrations_ == 0; });
    }
    return registry.objectForKey(handle);
}

void StreamerManager::exitRoomForHandle(uint64_t handle) {
    if (handle == 0)
        return;
    const int32_t result = tables_->controller->exitRoom(formatHandle(handle));
    controllerDelegates_->removeObjectForKey(formatHandle(handle));
    logf("StreamerMethod-> exit room handle: %ld, result %d", long(handle), result);
}

void StreamerManager::destroyRoomForHandle(uint64_t handle) {
    if (handle == 0)
        return;
    const int32_t result = tables_->controlled->destroyRoom(formatHandle(handle));
    controlledDelegates_->removeObjectForKey(formatHandle(handle));
    logf("StreamerMethod-> destroy room handle %ld, result:%d", long(handle), result);
}

void StreamerManager::connectForHandle(uint64_t handle, const std::optional<std::string>& appData,
                                       const std::optional<std::string>& controlId) {
    if (handle == 0)
        return;
    std::optional<CString> id;
    if (controlId)
        id.emplace(*controlId);
    ConnectParams params{};
    params.app_data = appData ? reinterpret_cast<const uint8_t*>(appData->data()) : nullptr;
    params.app_data_length = appData ? static_cast<uint32_t>(appData->size()) : 0;
    params.control_id = id ? id->c_str() : nullptr;
    params.control_id_length = id ? id->length() : 0;
    const int32_t result = tables_->controller->connect(formatHandle(handle), &params);
    logf("StreamerMethod-> connect handle: %ld, result %d", long(handle), result);
}

void StreamerManager::disconnectForHandle(uint64_t handle) {
    if (handle == 0)
        return;
    const int32_t result = tables_->controller->disconnect(formatHandle(handle));
    logf("StreamerMethod-> disconnect handle: %ld, result %d", long(handle), result);
}

bool StreamerManager::hasControllerDelegate(uint64_t handle) const {
    return controllerDelegates_->objectForKey(formatHandle(handle)).has_value();
}

int32_t StreamerManager::sendBytes(int slot, std::string_view bytes, uint64_t handle) {
    using Send = int32_t (*)(uint32_t, const uint8_t*, uint32_t);
    const Controller& controller = *tables_->controller;
    const Send sends[] = {controller.sendControlData, controller.sendTextData, controller.sendBinaryData,
                          controller.sendFileData};
    return sends[slot](formatHandle(handle), reinterpret_cast<const uint8_t*>(bytes.data()),
                       static_cast<uint32_t>(bytes.size()));
}

namespace {

enum SendSlot { kControlSlot = 0, kTextSlot = 1, kBinarySlot = 2, kFileSlot = 3 };

// The count a caller gives never reaches past the payload.
std::string_view firstBytes(std::string_view bytes, uint64_t size) {
    return bytes.substr(0, static_cast<size_t>(std::min<uint64_t>(size, bytes.size())));
}

} // namespace

std::optional<int32_t> StreamerManager::sendControlData(std::string_view text, uint64_t, uint64_t handle) {
    if (handle == 0 || !hasControllerDelegate(handle))
        return std::nullopt;
    const CString string(text);
    const int32_t result = sendBytes(kControlSlot, string.value, handle);
    if (result != 0)
        logf("StreamerMethod --> %s: result %d", "sendControlData", result);
    return result;
}

int32_t StreamerManager::sendPbControlData(std::string_view data, uint64_t size, uint64_t handle) {
    if (handle == 0 || !hasControllerDelegate(handle))
        return kNoHandleOrDelegate;
    const int32_t result = sendBytes(kControlSlot, firstBytes(data, size), handle);
    logf("streamerMethod->sendPbControlData result %d", result);
    return result;
}

int32_t StreamerManager::sendTextData(std::string_view text, uint64_t size, uint64_t handle) {
    if (handle == 0 || !hasControllerDelegate(handle))
        return kNoHandleOrDelegate;
    const int32_t result = sendBytes(kTextSlot, firstBytes(text, size), handle);
    logf("streamerMethod->sendTextData result %d", result);
    return result;
}

int32_t StreamerManager::sendPbTextData(std::string_view data, uint64_t size, uint64_t handle) {
    if (handle == 0 || !hasControllerDelegate(handle))
        return kNoHandleOrDelegate;
    const int32_t result = sendBytes(kTextSlot, firstBytes(data, size), handle);
    logf("streamerMethod->sendPbTextData result %d", result);
    return result;
}

int32_t StreamerManager::sendBinaryData(std::string_view text, uint64_t size, uint64_t handle) {
    if (handle == 0 || !hasControllerDelegate(handle))
        return kNoHandleOrDelegate;
    const std::string_view sent = firstBytes(text, size);
    const int32_t result = sendBytes(kBinarySlot, sent, handle);
    log("streamerMethod->sendBinaryData " + std::string(sent) + " result " + std::to_string(result));
    return result;
}

int32_t StreamerManager::sendFileData(std::string_view data, uint64_t size, uint64_t handle) {
    if (handle == 0 || !hasControllerDelegate(handle))
        return kNoHandleOrDelegate;
    const int32_t result = sendBytes(kFileSlot, firstBytes(data, size), handle);
    logf("streamerMethod->sendFileData result %d", result);
    return result;
}

void StreamerManager::getConnectionStatsForHandle(uint64_t handle) {
    if (handle == 0 || !hasControllerDelegate(handle))
        return;
    const int32_t result = tables_->controller->getConnectionStats(formatHandle(handle));
    if (result != 0)
        logf("StreamerMethod --> %s: result %d", "getConnectionStatsForHandle", result);
}

std::optional<std::string> StreamerManager::getDecodeCapability() {
    DecodeCapability capability{};
    const int32_t result = tables_->controller->getDecodeCapability(&capability);
    if (result != 0) {
        logf("StreamerMethod --> %s: result %d", "getDecodeCapability", result);
        return std::nullopt;
    }
    if (!capability.text)
        return std::string();
    return std::string(capability.text, capability.length);
}

int64_t StreamerManager::memoryUsage() {
    // Resident pages of the process, the closest Linux has to a physical footprint.
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) {
        logf("Error with task_info(): %s", std::strerror(errno ? errno : EIO));
        return 0;
    }
    const long long bytes = resident * static_cast<long long>(sysconf(_SC_PAGESIZE));
    logf("Memory in use (in bytes): %lld", bytes);
    return bytes;
}

void StreamerManager::setVerboseLogHandler(LogHandler handler) {
    std::unique_lock lock(handlersMutex_);
    verboseLogHandler_ = std::move(handler);
}

void StreamerManager::setDebugLogHandler(LogHandler handler) {
    std::unique_lock lock(handlersMutex_);
    debugLogHandler_ = std::move(handler);
}

void StreamerManager::setInfoLogHandler(LogHandler handler) {
    std::unique_lock lock(handlersMutex_);
    infoLogHandler_ = std::move(handler);
}

StreamerManager::LogHandler StreamerManager::verboseLogHandler() const {
    std::shared_lock lock(handlersMutex_);
    return verboseLogHandler_;
}

StreamerManager::LogHandler StreamerManager::debugLogHandler() const {
    std::shared_lock lock(handlersMutex_);
    return debugLogHandler_;
}

StreamerManager::LogHandler StreamerManager::infoLogHandler() const {
    std::shared_lock lock(handlersMutex_);
    return infoLogHandler_;
}

void StreamerManager::log(const std::string& line) const {
    // Work on the render queue and the engine's threads logs at any time; whoever replaces the handler (a test
    // whose sink is about to go) waits for the lines still being written.
    std::shared_lock lock(handlersMutex_);
    if (verboseLogHandler_) {
        verboseLogHandler_(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void StreamerManager::logf(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    va_end(arguments);
    log(line);
}
