#pragma once

#include "Bridge/RenderInfoModel.h"
#include "Bridge/StreamerDelegate.h"
#include "Bridge/ThreadSafeMutableDictionary.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

class DispatchQueue;
class StreamerViewContainer;

// The program's only road to the streaming engine. It holds the engine's two entry-point tables and the callback
// tables handed over for them, keeps one registry per side from an engine handle to the delegate that wants its
// callbacks, and delivers every callback to that delegate on the main queue. One instance per process; it is never
// destroyed, so the callback tables the engine holds stay valid.
//
// Handles are the engine's unsigned 32-bit room numbers (0 = none), carried as unsigned 64-bit values; every
// per-handle method ignores handle 0. Methods are called on the main thread.
class StreamerManager final {
public:
    using LogHandler = std::function<void(const std::string&)>;
    using WeakDelegate = std::weak_ptr<StreamerDelegate>;
    using Registry = ThreadSafeMutableDictionary<uint32_t, WeakDelegate>;

    // Made on first use; the engine's tables are exchanged then, once.
    [[nodiscard]] static StreamerManager& share();

    StreamerManager(const StreamerManager&) = delete;
    StreamerManager& operator=(const StreamerManager&) = delete;

    // Initialises the controller side, then the controlled side; the controller's result.
    uint64_t initialize(const std::string& logPath, const std::string& controlledLogPath,
                        const std::string& configPath);
    // Finalises the controller side, then the controlled side; the controller's result.
    uint64_t deleteSelf();
    [[nodiscard]] std::string streamerVersion() const;
    [[nodiscard]] static uint32_t formatHandle(uint64_t handle);

    // Logs into a controller-side room (creates a controlled-side room). The delegate, when given, is registered
    // under the new handle before any of its callbacks can be looked up. A handle of 0 is returned as it came.
    uint64_t loginRoomWithToken(const std::string& token, const std::vector<std::string>& serverList,
                                int32_t connectTimeout, int32_t reconnectDelay, const std::string& reportToken,
                                const std::string& reportUrl, const std::shared_ptr<StreamerDelegate>& delegate);
    uint64_t createRoomWithToken(const std::string& token, const std::vector<std::string>& serverList,
                                 int32_t connectTimeout, int32_t reconnectDelay, const std::string& reportToken,
                                 const std::string& reportUrl, const std::shared_ptr<StreamerDelegate>& delegate);
    // End the room in the engine, then drop its registration.
    void exitRoomForHandle(uint64_t handle);
    void destroyRoomForHandle(uint64_t handle);

    void connectForHandle(uint64_t handle, const std::optional<std::string>& appData,
                          const std::optional<std::string>& controlId);
    void disconnectForHandle(uint64_t handle);

    // Places the render view on the calling thread, then starts the render on the render queue. The engine's
    // result reaches only the log: the answer is always false.
    bool startVideoRenderInView(StreamerViewContainer& container, const RenderInfoModel* renderInfo, uint64_t handle,
                                uint32_t videoTrackIndex);
    void startAudioRenderForHandle(uint64_t handle, uint32_t audioTrackIndex);
    void stopVideoRenderForHandle(uint64_t handle, uint32_t videoTrackIndex);
    void stopAudioRenderForHandle(uint64_t handle, uint32_t audioTrackIndex);
    void releaseOpenglesInView(StreamerViewContainer& container, uint64_t handle);
    void setTransformFor(StreamerViewContainer& container, uint64_t handle, float scaleX, float scaleY, float transX,
                         float transY, float pivotX, float pivotY);

    // The send family: refused (22200, or nothing for the text form of the control channel) for handle 0 and for
    // a handle without a controller-side delegate; otherwise the engine's result. The text form of the control
    // channel sends the whole text whatever `size` says; the others send `size` bytes, never more than the
    // payload holds.
    std::optional<int32_t> sendControlData(std::string_view text, uint64_t size, uint64_t handle);
    int32_t sendPbControlData(std::string_view data, uint64_t size, uint64_t handle);
    int32_t sendTextData(std::string_view text, uint64_t size, uint64_t handle);
    int32_t sendPbTextData(std::string_view data, uint64_t size, uint64_t handle);
    int32_t sendBinaryData(std::string_view text, uint64_t size, uint64_t handle);
    int32_t sendFileData(std::string_view data, uint64_t size, uint64_t handle);

    // The answer arrives later as streamerUpdateConnectInfo; nothing happens for a handle without a delegate.
    void getConnectionStatsForHandle(uint64_t handle);
    // The engine's JSON of the decoders it offers; nothing when the engine refuses.
    [[nodiscard]] std::optional<std::string> getDecodeCapability();
    // The process's resident memory in bytes; 0 when it cannot be read.
    [[nodiscard]] int64_t memoryUsage();

    // Every log line of the bridge and of its callbacks goes to the verbose handler, on the thread that wrote it;
    // without one it goes to the console. The other two are kept and never called.
    void setVerboseLogHandler(LogHandler handler);
    void setDebugLogHandler(LogHandler handler);
    void setInfoLogHandler(LogHandler handler);
    [[nodiscard]] LogHandler verboseLogHandler() const;
    [[nodiscard]] LogHandler debugLogHandler() const;
    [[nodiscard]] LogHandler infoLogHandler() const;

    // The registries, for the callbacks.
    [[nodiscard]] Registry& controllerDelegates() { return *controllerDelegates_; }
    [[nodiscard]] Registry& controlledDelegates() { return *controlledDelegates_; }
    // The callbacks' lookup. A handle not found may belong to a login or creation whose engine call has returned
    // but whose registration is not made yet: the lookup then waits for the registrations under way.
    [[nodiscard]] std::optional<WeakDelegate> registeredDelegate(const Registry& registry, uint32_t handle) const;

    // Writes one line through the log routing.
    void log(const std::string& line) const;
    void logf(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    static constexpr int32_t kNoHandleOrDelegate = 22200;

private:
    struct Tables;
    StreamerManager();
    ~StreamerManager();

    [[nodiscard]] bool hasControllerDelegate(uint64_t handle) const;
    // Runs the engine's creating call outside every registry lock, the registration announced before it.
    uint32_t openRegistered(Registry& registry, const std::function<uint32_t()>& open,
                            const std::shared_ptr<StreamerDelegate>& delegate);
    int32_t sendBytes(int slot, std::string_view bytes, uint64_t handle);

    std::unique_ptr<Registry> controllerDelegates_;
    std::unique_ptr<Registry> controlledDelegates_;
    std::unique_ptr<Tables> tables_;
    std::unique_ptr<DispatchQueue> videoControlQueue_;

    mutable std::mutex registrationsMutex_;
    mutable std::condition_variable registrationsSettled_;
    int pendingRegistrations_ = 0;

    // Held shared while a handler runs: once a handler is replaced, the old one is no longer running anywhere.
    mutable std::shared_mutex handlersMutex_;
    LogHandler verboseLogHandler_;
    LogHandler debugLogHandler_;
    LogHandler infoLogHandler_;
};
