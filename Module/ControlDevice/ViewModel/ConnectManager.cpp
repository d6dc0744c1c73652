/*
 * Runs one control session from opening to teardown: it starts connection attempts, retries failed
 * ones, and starts or stops video, audio and statistics. make builds the manager and initialize
 * wires the model's loading callbacks to the window. startConnection numbers each attempt so that
 * late answers can be told apart, and handleStartFailure either shows an error or goes through
 * reconnection, which tears down and starts again with a fresh token. removeSelfAndTerminal serves
 * both that rebuild and the final end, where isEnding_ blocks further attempts and isConnecting
 * stays true until the teardown is finished.
 */
#include "Module/ControlDevice/ViewModel/ConnectManager.h"

#include "Bridge/StreamerManager.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Common/Tools/SystemCrashMonitor.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/ViewModel/ConnectAttempt.h"
#include "Module/ControlDevice/ViewModel/ConnectManagerCrashCleanUp.h"
#include "Module/ControlDevice/ViewModel/ConnectStartFailure.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Reachability.h"
#include "Resources/LocalizedTable.h"

ConnectManager::ProgramWindows& ConnectManager::programWindows() {
    static ProgramWindows windows;
    return windows;
}

// Two steps are needed because initialize hands out weak_from_this, which is still empty while the
// constructor runs. Creating a manager any other way would leave the model's callbacks without
// their target.
std::shared_ptr<ConnectManager> ConnectManager::make(const ConnectDeviceInput& input) {
    std::shared_ptr<ConnectManager> manager(new ConnectManager(input));
    manager->initialize();
    return manager;
}

ConnectManager::ConnectManager(const ConnectDeviceInput& input)
    : deviceId(input.deviceId), sharedId(input.sharedId), connectID(input.connectID), deviceInfo(input.deviceInfo),
      launchAppInfo(input.launchAppInfo), showAppInfo(input.showAppInfo), forceJoin(input.forceJoin),
      enterSource(input.enterSource), sessionId(DeviceInfo::randomUUID()),
      streamerVersion(StreamerManager::share().streamerVersion()), roomManager_(input.roomManager),
      crashCleanUp_(std::make_shared<ConnectManagerCrashCleanUp>()) {
    controlStateInfoModel.deviceName = input.deviceInfo ? input.deviceInfo->alias : std::string();
}

// Covers a manager that goes away without removeSelfAndTerminal, so the crash monitor does not
// keep a clean-up for a session that no longer exists.
ConnectManager::~ConnectManager() {
    SystemCrashMonitor::removeDelegate(crashCleanUp_.get());
}

void ConnectManager::initialize() {
    auto room = roomManager_.lock();
    // A room that is already connected means no new connection is being made for this session, so
    // the enter event is skipped and the flag also holds back the failed-start event in
    // closeConnect.
    if (room && room->peerConnectionState() == streamer::ConnectionPeerConnectionState::connected) {
        Log::info("控制页-初次进来，发现已经连上了，所以不需要发送一些连接埋点");
        isNeedSentConnectDataEvent = false;
    } else {
        ControlSessionAnalytics::statistics(
            "event_control_enter",
            {{"content_string", sessionId},
             {"state_string", streamerVersion},
             {"content3_string", deviceInfo && deviceInfo->versionName ? *deviceInfo->versionName : std::string()},
             {"source", std::string(rawValue(enterSource))}});
    }
    addObserver();
    recordLastControlledDevice();
    const std::string key = deviceKey();
    Log::info("控制页-读取用户配置-设备id-" + key);
    // Without a stored entry the configuration keeps its default values.
    if (auto stored = CustomVideoConfigStore::entry(key)) {
        Log::info("控制页-读取用户配置-全部-" + key + "-" + CustomVideoConfigStore::describe(*stored));
        customVideoConfig = *stored;
    }
}

// Held weakly, so the session does not keep its window alive; each use locks the pointer and must
// cope with a closed window.
void ConnectManager::setContainerWindowController(std::weak_ptr<ControlDeviceWindowing> window) {
    window_ = std::move(window);
}

void ConnectManager::setControlEventManager(std::weak_ptr<ControlEventManaging> manager) {
    eventManager_ = std::move(manager);
}

ControlStreamerModel& ConnectManager::controlStreamerModel() {
    return *controlStreamerModelPointer();
}

// Creates the model on first use and does not return null. The ids and app details are copied at
// that moment, so a later change to the manager's own fields does not reach the model.
std::shared_ptr<ControlStreamerModel> ConnectManager::controlStreamerModelPointer() {
    if (!model_) {
        model_ = ControlStreamerModel::make();
        model_->manager = weak_from_this();
        model_->deviceId = deviceId;
        model_->sharedId = sharedId;
        model_->launchAppInfo = launchAppInfo;
        model_->showAppInfo = showAppInfo;
    }
    return model_;
}

// Key for settings stored per device: the device id wins, and the share id stands in when there is
// none.
std::string ConnectManager::deviceKey() const {
    if (deviceId)
        return *deviceId;
    return sharedId.value_or("");
}

// Keeps three holders in step: this manager, the crash clean-up and the event manager. Writing
// connectionHandle_ directly would leave the other two on an old connection. The teardown sets 0.
void ConnectManager::setConnectionHandle(uint64_t handle) {
    connectionHandle_ = handle;
    crashCleanUp_->setHandle(handle);
    if (auto events = eventManager_.lock())
        events->setConnectionHandle(handle);
}

void ConnectManager::recordLastControlledDevice() {
    if (!deviceId)
        return;
    // Keeps the two latest entries, oldest first: [A, B] followed by C becomes [B, C]. Repeats are
    // not merged, so [A, B] followed by B becomes [B, B].
    KeyValueStorageManager::shared().lastTwoControlled.modify([&](std::vector<std::string>& list) {
        if (list.size() >= 2)
            list.erase(list.begin());
        list.push_back(*deviceId);
    });
}

void ConnectManager::addObserver() {
    auto& model = controlStreamerModel();
    // The model is owned by this manager and holds these callbacks, so a strong pointer in them
    // would form a cycle and neither would be freed.
    std::weak_ptr<ConnectManager> weak = weak_from_this();
    // During a silent upgrade the texts go to the upgrade's overlay.
    model.showLoading = [weak](const std::string& text) {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->model_ && self->model_->isUseSilentUpgradeLoading) {
            Log::info("控制页-回调showloading-用静默更新的-" + text);
            self->model_->updateSilentUpgradeLoadingText(text);
            self->model_->showSilentUpgradeLoading(true);
            return;
        }
        Log::info("控制页-回调showloading-用居中效果的-" + text);
        if (auto window = self->window_.lock();
            window && window->contentPage() != ControlDeviceWindowing::ContentPage::none)
            window->showLoading(text, kLoadingOffset);
    };
    model.finisLoading = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->model_ && self->model_->isUseSilentUpgradeLoading) {
            Log::info("控制页-回调finisLoading-用静默更新的");
            // Cleared before the overlay is hidden, so the next loading text goes to the window
            // again.
            self->model_->isUseSilentUpgradeLoading = false;
            self->model_->showSilentUpgradeLoading(false);
            return;
        }
        Log::info("控制页-回调finisLoading-用居中效果的");
        if (auto window = self->window_.lock();
            window && window->contentPage() != ControlDeviceWindowing::ContentPage::none)
            window->hideLoading();
    };
    model.updateLoadingText = [weak](const std::string& text) {
        auto self = weak.lock();
        if (!self)
            return;
        // Changes the overlay's text without showing it; making it visible is left to showLoading.
        if (self->model_ && self->model_->isUseSilentUpgradeLoading) {
            Log::info("控制页-回调-updateLoadingText-用静默更新的-" + text);
            self->model_->updateSilentUpgradeLoadingText(text);
            return;
        }
        Log::info("控制页-回调-updateLoadingText-用居中效果的-" + text);
        if (auto window = self->window_.lock();
            window && window->contentPage() != ControlDeviceWindowing::ContentPage::none)
            window->updateLoadingText(text);
    };
}

void ConnectManager::startConnection(bool refreshToken) {
    Log::info("控制页-开始连接-startConnect-开始");
    auto model = controlStreamerModelPointer();
    // The old room and peer states and the RPC layer are cleared before the attempt starts, so
    // nothing the new attempt reports is wiped afterwards.
    ConnectAttempt::resetModel(*model);
    isConnecting = true;
    // Paired with the removal in removeSelfAndTerminal; a rebuild passes through both, so the
    // clean-up is registered again for the new attempt.
    SystemCrashMonitor::addDelegate(crashCleanUp_);

    // The number is captured by the handler below. If attempt 1 answers after attempt 2 has begun,
    // 1 differs from attempt_ and its result is dropped.
    const uint64_t attempt = ++attempt_;
    Promise<uint64_t> started = ConnectAttempt::connectionHandle(
        roomManager_.lock(), model, refreshToken, forceJoin.value_or(false),
        {"控制页-开始连接-startConnect-刷新token", "控制页-开始连接-startConnect-强制接管",
         "控制页-开始连接-startConnect-初次连接"});

    std::weak_ptr<ConnectManager> weak = weak_from_this();
    started.observe([weak, attempt](const Promise<uint64_t>::Result& result) {
        auto self = weak.lock();
        if (!self)
            return;
        if (result.index() == 0) {
            const uint64_t handle = std::get<0>(result);
            // Tested before the attempt number, so a connection brought by an outdated attempt is
            // also closed once the session is ending. Handle 0 stands for no connection and needs
            // no disconnect.
            if (self->isEnding_) {
                // The window closed while this attempt ran: the connection it brought is not wanted.
                if (auto lateRoom = self->roomManager_.lock(); lateRoom && handle != 0)
                    lateRoom->disConnect(self->controlStreamerModelPointer(), std::string("lateSuccess"));
                return;
            }
            if (attempt != self->attempt_)
                return;
            Log::info("控制页-开始连接-startConnect-成功了");
            self->setConnectionHandle(handle);
            return;
        }
        if (self->isEnding_ || attempt != self->attempt_)
            return;
        self->handleStartFailure(std::get<1>(result));
    });
}

// Refused and givenUp leave the switch and show their message; rebuild returns early, so a retry
// shows no error.
void ConnectManager::handleStartFailure(const Error& error) {
    Log::info("控制页-开始连接-startConnect-失败了-" + error.domain() + " " + std::to_string(error.code()) + " " +
              error.description());
    auto& model = controlStreamerModel();
    const auto decision = ConnectStartFailure::next(error, model.retryTime, ControlStreamerModel::kMaxRetry);
    switch (decision.next) {
    case ConnectStartFailure::Next::refused:
        Log::debug("停止连接-http请求失败了，最后要直接出去，" + decision.message);
        break;
    case ConnectStartFailure::Next::rebuild:
        Log::debug("连接提速-http请求失败了，但重试还不足5次-" + std::to_string(model.retryTime));
        // Comes before reconnection, which begins the next attempt right away.
        model.startReconnect();
        reconnection();
        return;
    case ConnectStartFailure::Next::givenUp:
        Log::debug("连接提速-http请求失败了，但重试超过5次");
        Log::error("startConnection Tips:" + decision.message + " Error:" + error.description());
        break;
    }
    model.showConnectError(decision.message);
}

void ConnectManager::reconnection() {
    // Once the session is ending no new attempt may start, even if a retry asks for one.
    if (isEnding_)
        return;
    Log::info("控制页-进行重连-正常内部重连");
    // The old connection is taken down and its handle set to 0 before the room is left and the new
    // attempt begins. Passing true keeps isEnding_ unset, without which startConnection's answer
    // would be thrown away.
    removeSelfAndTerminal(true);
    if (auto room = roomManager_.lock())
        room->exitRoom(std::string("reconnection"), model_.get());
    startConnection(true);
}

// Ends the current connection. With forReconnect the session itself lives on: isEnding_,
// isConnecting and the render views are left alone.
void ConnectManager::removeSelfAndTerminal(bool forReconnect) {
    if (!forReconnect) {
        // Set before anything is stopped, so an attempt answered from now on is disconnected
        // instead of adopted.
        isEnding_ = true;
        if (model_)
            model_->stopUpgradeCountDowns();
    }
    auto window = window_.lock();
    if (window && window->contentPage() == ControlDeviceWindowing::ContentPage::controlPage)
        window->disconnectAllGamePads();
    auto room = roomManager_.lock();
    if (room)
        room->probingViewModel().stopProbing();
    SystemCrashMonitor::removeDelegate(crashCleanUp_.get());
    stopUpdateInfo();
    // The keys are released while the connection and its handle still exist; the listeners are
    // stopped after the disconnect.
    auto events = eventManager_.lock();
    if (events)
        events->releaseAllKey();
    auto model = controlStreamerModelPointer();
    model->reportWebrtcConnection();
    // Copied because the member is set to 0 at the end of this method, before the queued
    // finishTeardown runs and needs the old value.
    const uint64_t handle = connectionHandle_;
    const bool hasView = window && window->renderContainer() != nullptr;
    stopVideoRender();
    stopAudioRender();
    Log::info("控制页-断开连接-removeSelfAndTerminal-handle-" + std::to_string(handle));
    if (room)
        room->disConnect(model, std::string("removeSelfAndTerminal"));
    if (!forReconnect) {
        if (hasView) {
            // Queued, so the views are released after this method has returned. The weak pointer
            // means the step is skipped if the manager is gone by then.
            std::weak_ptr<ConnectManager> weak = weak_from_this();
            DispatchQueue::main().async([weak, handle] {
                if (auto self = weak.lock())
                    self->finishTeardown(handle);
            });
        } else {
            // Without the page there is nothing to release, but the window still waits for the end.
            isConnecting = false;
        }
    }
    if (events) {
        events->stopKeyboardListen();
        Log::info("stopLocalMonitor");
        events->stopLocalMonitor();
    }
    setConnectionHandle(0);
}

// Last step of a final teardown with a page, on the main queue. It takes the old handle as an
// argument because connectionHandle_ is 0 by now.
void ConnectManager::finishTeardown(uint64_t handle) {
    Log::info("控制页-断开连接-removeSelfAndTerminal-整个页面结束");
    if (auto window = window_.lock()) {
        if (auto* container = window->renderContainer())
            StreamerManager::share().releaseOpenglesInView(*container, handle);
    }
    // A start time of 0 means the connection was not established, so there is no duration to
    // report.
    if (model_ && model_->connectStartTime != 0)
        reportConnectDuration();
    // Stays last: the window waits for this flag, and the views and the report need to be done
    // before it goes on.
    isConnecting = false;
}

void ConnectManager::stopUpdateInfo() {
    Log::info("控制页-stopUpdateInfo");
    // May be called with no timer running, as startUpdateInfo does on its first call.
    if (updateInfoTimer_) {
        updateInfoTimer_->invalidate();
        updateInfoTimer_.reset();
    }
}

void ConnectManager::startUpdateInfo() {
    // Stopping first keeps a repeated start from leaving two timers asking for statistics.
    stopUpdateInfo();
    Log::info("控制页-startUpdateInfo");
    std::weak_ptr<ConnectManager> weak = weak_from_this();
    auto tick = [weak] {
        // The handle is read at each tick, not captured, so the timer follows a changed
        // connection.
        if (auto self = weak.lock())
            StreamerManager::share().getConnectionStatsForHandle(self->connectionHandle_);
    };
    updateInfoTimer_ = Timer::scheduled(kStatisticsInterval, true, tick);
    // Asks once right away, as the timer's first tick comes a full interval later.
    tick();
}

namespace {

// Start and stop both pick the track through this function, so they address the same one as long
// as the room's list is unchanged. No room or an empty list gives 0.
uint32_t firstVideoTrack(const std::shared_ptr<ControllerConnectRoom>& room) {
    return room && !room->videoTrackIndexs().empty() ? room->videoTrackIndexs().front() : 0;
}

} // namespace

void ConnectManager::startVideoRender() {
    auto window = window_.lock();
    StreamerViewContainer* container = window ? window->renderContainer() : nullptr;
    // Without a window or its render container there is nothing to draw into, and the room is not
    // asked to render.
    if (!container)
        return;
    RenderInfoModel renderInfo;
    // Mode 1 maps to render type 0 and every other mode to 1, so the two numbers must not be mixed
    // up.
    renderInfo.renderType = customVideoConfig.renderMode != 1 ? 1 : 0;
    auto room = roomManager_.lock();
    if (room)
        (void)room->startVideoRender(*container, &renderInfo, firstVideoTrack(room));
    // Logs this manager's handle beside the room's own, which shows when the two disagree; 0
    // stands in for a missing room.
    Log::info("控制页-startVideoRender - " + std::to_string(connectionHandle_) + " - " +
              std::to_string(room ? room->connectionHandle() : 0));
}

// Needs no container, unlike the start, so it still works during a teardown after the page has
// gone.
void ConnectManager::stopVideoRender() {
    auto room = roomManager_.lock();
    if (room)
        room->stopVideoRender(firstVideoTrack(room));
    Log::info("控制页-stopVideoRender - " + std::to_string(connectionHandle_) + " - " +
              std::to_string(room ? room->connectionHandle() : 0));
}

void ConnectManager::startAudioRender() {
    auto room = roomManager_.lock();
    if (room)
        room->startAudioRender();
    Log::info("控制页-startAudioRender - " + std::to_string(connectionHandle_) + " - " +
              std::to_string(room ? room->connectionHandle() : 0));
}

// Like the other render calls, it does nothing but log when the room is gone, so
// removeSelfAndTerminal can call it without a test.
void ConnectManager::stopAudioRender() {
    auto room = roomManager_.lock();
    if (room)
        room->stopAudioRender();
    Log::info("控制页-stopAudioRender - " + std::to_string(connectionHandle_) + " - " +
              std::to_string(room ? room->connectionHandle() : 0));
}
