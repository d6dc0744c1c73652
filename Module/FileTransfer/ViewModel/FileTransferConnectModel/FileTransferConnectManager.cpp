#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"

#include "Bridge/StreamerManager.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Common/Tools/SystemCrashMonitor.h"
#include "Extension/Double+Text.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/ViewModel/ConnectAttempt.h"
#include "Module/ControlDevice/ViewModel/ConnectManagerCrashCleanUp.h"
#include "Module/ControlDevice/ViewModel/ConnectStartFailure.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferViewControllerRef.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Reachability.h"
#include "Resources/LocalizedTable.h"

#include <cstdio>

std::shared_ptr<FileTransferConnectManager>
FileTransferConnectManager::make(std::weak_ptr<FileTransferViewControllerRef> viewController,
                                 const ConnectDeviceInput& input) {
    std::shared_ptr<FileTransferConnectManager> manager(
        new FileTransferConnectManager(std::move(viewController), input));
    manager->initialize();
    return manager;
}

FileTransferConnectManager::FileTransferConnectManager(std::weak_ptr<FileTransferViewControllerRef> viewController,
                                                       const ConnectDeviceInput& input)
    : deviceId(input.deviceId), deviceInfo(input.deviceInfo), forceJoin(input.forceJoin),
      enterSource(input.enterSource), sessionId(DeviceInfo::randomUUID()),
      streamerVersion(StreamerManager::share().streamerVersion()), containerViewController_(std::move(viewController)),
      roomManager_(input.roomManager), crashCleanUp_(std::make_shared<ConnectManagerCrashCleanUp>()) {}

FileTransferConnectManager::~FileTransferConnectManager() {
    SystemCrashMonitor::removeDelegate(crashCleanUp_.get());
}

void FileTransferConnectManager::initialize() {
    auto room = roomManager_.lock();
    if (room && room->peerConnectionState() == streamer::ConnectionPeerConnectionState::connected) {
        Log::info("文件传输log - 已经连上了，不需要发送连接埋点");
        isNeedSentConnectDataEvent = false;
    } else {
        ControlSessionAnalytics::statistics(
            "event_files_control_enter",
            {{"content_string", sessionId},
             {"content3_string", deviceInfo && deviceInfo->versionName ? *deviceInfo->versionName : std::string()},
             {"state_string", streamerVersion}});
    }
    addObserver();
    Log::info("文件传输log - 设备id-" + deviceId.value_or(""));
    if (deviceId) {
        if (auto stored = CustomVideoConfigStore::entry(*deviceId)) {
            Log::info("文件传输log - 读取用户配置-" + CustomVideoConfigStore::describe(*stored));
            customVideoConfig = *stored;
        }
    }
}

FileTransferStreamerModel& FileTransferConnectManager::controlStreamerModel() {
    return *controlStreamerModelPointer();
}

std::shared_ptr<FileTransferStreamerModel> FileTransferConnectManager::controlStreamerModelPointer() {
    if (!model_) {
        model_ = FileTransferStreamerModel::make();
        model_->manager = weak_from_this();
        model_->deviceId = deviceId;
    }
    return model_;
}

std::optional<VexoPb_FeatureFlag> FileTransferConnectManager::serverFeatureList() {
    return controlStreamerModel().pbRpcManager().serverFeatureList();
}

void FileTransferConnectManager::addObserver() {
    auto& model = controlStreamerModel();
    std::weak_ptr<FileTransferConnectManager> weak = weak_from_this();
    model.showLoading = [weak](const std::string& text) {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->model_->isUseSilentUpgradeLoading) {
            Log::info("文件传输log - showLoading-静默更新-" + text);
            self->model_->updateSilentUpgradeLoadingText(text);
            self->model_->showSilentUpgradeLoading(true);
        } else if (auto view = self->containerViewController()) {
            Log::info("文件传输log - showLoading-" + text);
            view->showCenterLoading(text);
        }
    };
    model.finisLoading = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->model_->isUseSilentUpgradeLoading) {
            Log::info("文件传输log - finisLoading-静默更新");
            self->model_->isUseSilentUpgradeLoading = false;
            self->model_->showSilentUpgradeLoading(false);
        } else if (auto view = self->containerViewController()) {
            Log::info("文件传输log - finisLoading");
            view->hideCenterLoading();
        }
    };
    model.updateLoadingText = [weak](const std::string& text) {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->model_->isUseSilentUpgradeLoading) {
            Log::info("文件传输log - updateLoadingText-静默更新-" + text);
            self->model_->updateSilentUpgradeLoadingText(text);
        } else if (auto view = self->containerViewController()) {
            Log::info("文件传输log - updateLoadingText-" + text);
            view->updateLoadingText(text);
        }
    };
}

void FileTransferConnectManager::startConnection(bool refreshToken) {
    Log::info("文件传输log - startConnection");
    auto model = controlStreamerModelPointer();
    ConnectAttempt::resetModel(*model);
    isConnecting = true;
    SystemCrashMonitor::addDelegate(crashCleanUp_);
    SystemCrashMonitor::beginMonitoring();

    const uint64_t attempt = ++attempt_;
    Promise<uint64_t> started = ConnectAttempt::connectionHandle(
        roomManager_.lock(), model, refreshToken, forceJoin.value_or(false),
        {"文件传输log - startConnection-刷新token", "文件传输log - startConnection-强制接管",
         "文件传输log - startConnection-初次连接"});

    std::weak_ptr<FileTransferConnectManager> weak = weak_from_this();
    started.observe([weak, attempt](const Promise<uint64_t>::Result& result) {
        auto self = weak.lock();
        if (!self || attempt != self->attempt_)
            return;
        if (result.index() == 0) {
            const uint64_t handle = std::get<0>(result);
            if (self->isEnding_) {
                // The window gave up while this attempt ran: the connection it brought is not wanted.
                if (auto lateRoom = self->roomManager_.lock(); lateRoom && handle != 0)
                    lateRoom->disConnect(self->controlStreamerModelPointer(), std::string("lateSuccess"));
                return;
            }
            Log::info("文件传输log - startConnection-成功-" + std::to_string(handle));
            self->connectionHandle_ = handle;
            self->crashCleanUp_->setHandle(handle);
            return;
        }
        if (self->isEnding_)
            return;
        self->handleStartFailure(std::get<1>(result));
    });
}

void FileTransferConnectManager::handleStartFailure(const Error& error) {
    Log::info("文件传输log - startConnection-失败-" + error.domain() + " " + std::to_string(error.code()) + " " +
              error.description());
    auto model = controlStreamerModelPointer();
    const auto decision = ConnectStartFailure::next(error, model->retryTime, FileTransferStreamerModel::kMaxRetry);
    switch (decision.next) {
    case ConnectStartFailure::Next::refused:
        Log::info("文件传输log - startConnection-服务端错误-" + decision.message);
        break;
    case ConnectStartFailure::Next::rebuild:
        Log::info("文件传输log - startConnection-重连第" + std::to_string(model->retryTime + 1) + "次");
        model->startReconnect();
        reconnection();
        return;
    case ConnectStartFailure::Next::givenUp:
        Log::error("文件传输log - startConnection-不再重连");
        Log::info("startConnection Tips:" + decision.message + " Error:" + error.description());
        break;
    }
    model->closeForError(decision.message);
}

void FileTransferConnectManager::reconnection() {
    if (isEnding_)
        return;
    Log::info("文件传输log - reconnection");
    if (auto view = containerViewController())
        view->stopAllTaskWhenClose();
    removeSelfAndTerminal(true);
    if (auto room = roomManager_.lock())
        room->exitRoom(std::string("reconnection"), model_.get());
    startConnection(true);
}

void FileTransferConnectManager::removeSelfAndTerminal(bool forReconnect) {
    if (!forReconnect) {
        isEnding_ = true;
        if (model_)
            model_->stopUpgradeCountDowns();
    }
    auto room = roomManager_.lock();
    if (room)
        room->probingViewModel().stopProbing();
    SystemCrashMonitor::removeDelegate(crashCleanUp_.get());
    auto model = controlStreamerModelPointer();
    if (model->lastRtcConnectStartTime != model->rtcConnectStartTime) {
        model->lastRtcConnectStartTime = model->rtcConnectStartTime;
        model->isFirstConnect = true;
        ControlSessionAnalytics::flush();
    }
    Log::info("文件传输log - removeSelfAndTerminal-handle-" + std::to_string(connectionHandle_));
    if (room)
        room->disConnect(model, std::string("removeSelfAndTerminal"));
    if (!forReconnect) {
        // Observers of isConnecting are windows: they hear it on the main queue, after this call has returned.
        std::weak_ptr<FileTransferConnectManager> weak = weak_from_this();
        DispatchQueue::main().async([weak] {
            if (auto self = weak.lock()) {
                Log::info("文件传输log - 窗口连接结束");
                self->isConnecting = false;
            }
        });
    }
    connectionHandle_ = 0;
    crashCleanUp_->setHandle(0);
}

void FileTransferConnectManager::closeConnect() {
    auto model = controlStreamerModelPointer();
    if (!deviceId || !model->isFirstDisplay)
        return;
    Log::info("event_control_start_fail");
    const double now = Clock::current().wallTime();
    if (isNeedSentConnectDataEvent) {
        const auto& record = ConnectErrorRecord::shared();
        ControlSessionAnalytics::statistics(
            "event_files_control_start",
            {{"state", int64_t(0)},
             {"type_str", std::string(rawValue(record.errorType))},
             {"type_num", record.errorCode},
             {"device_id", *deviceId},
             {"start_time", fixedText(model->controlPanelViewShowTime, 3)},
             {"state_string", streamerVersion},
             {"content_string", sessionId},
             {"content3_string", deviceInfo && deviceInfo->versionName ? *deviceInfo->versionName : std::string()},
             {"duration", now - model->controlPanelViewShowTime}});
    }
    ConnectErrorRecord::shared().reset();
    makeAPIRequest<BaseResponse>(API::roomUploadLog("")).observe([](const Promise<BaseResponse>::Result&) {});
}
