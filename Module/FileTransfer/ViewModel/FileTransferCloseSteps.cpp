#include "Module/FileTransfer/ViewModel/FileTransferCloseSteps.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Platform/NotificationCenter.h"

std::shared_ptr<FileTransferCloseSteps>
FileTransferCloseSteps::make(std::weak_ptr<FileTransferViewModel> viewModel,
                             std::weak_ptr<FileTransferConnectManager> connection,
                             FileTransferWindowRegistry registry) {
    return std::shared_ptr<FileTransferCloseSteps>(
        new FileTransferCloseSteps(std::move(viewModel), std::move(connection), std::move(registry)));
}

FileTransferCloseSteps::FileTransferCloseSteps(std::weak_ptr<FileTransferViewModel> viewModel,
                                               std::weak_ptr<FileTransferConnectManager> connection,
                                               FileTransferWindowRegistry registry)
    : viewModel_(std::move(viewModel)), connection_(std::move(connection)), registry_(std::move(registry)) {}

void FileTransferCloseSteps::handleWindowWillClose() {
    closing_ = true;
    auto connection = connection_.lock();
    // The connection already decided to close the window and kept what was to be kept.
    if (connection && connection->controlStreamerModel().isNeedCloseWindow) {
        // The window leaves the program's list only once its connection is down, also when that comes later.
        if (connection->isConnecting.value())
            observeConnection(*connection);
        finishWindowClose(connection->isConnecting.value());
        return;
    }
    keepState();
    stopAllTaskWhenClose();
    if (!connection)
        return;
    observeConnection(*connection);
    connection->closeConnect();
    connection->removeSelfAndTerminal(false);
}

void FileTransferCloseSteps::keepWindowState() {
    if (closing_)
        return;
    auto connection = connection_.lock();
    if (connection && connection->controlStreamerModel().isNeedCloseWindow)
        return;
    keepState();
}

void FileTransferCloseSteps::keepState() {
    if (auto model = viewModel_.lock()) {
        model->keepLocalPathWhenCloseWindow();
        model->keepRemotePathWhenCloseWindow();
        model->keepStatusListWhenCloseWindow();
        model->keepStatusListRatioWhenCloseWindow();
    }
}

void FileTransferCloseSteps::observeConnection(FileTransferConnectManager& connection) {
    std::weak_ptr<FileTransferCloseSteps> weak = weak_from_this();
    connection.isConnecting.addObserver([weak](const bool& isConnecting) {
        if (auto self = weak.lock())
            self->finishWindowClose(isConnecting);
    });
}

void FileTransferCloseSteps::stopAllTaskWhenClose() {
    auto model = viewModel_.lock();
    if (!model)
        return;
    const bool resumable = model->isSupportResume();
    model->stopTaskRefreshTimer();
    if (resumable) {
        Log::info("文件传输-暂停所有任务-当窗口关闭");
        model->stopAllItem(true);
    } else {
        Log::info("文件传输-取消所有任务-当窗口关闭");
        model->cancelAllItem(false);
    }
}

void FileTransferCloseSteps::finishWindowClose(bool isConnecting) {
    // The connection may report its end more than once; the window leaves once.
    if (isConnecting || finished_)
        return;
    finished_ = true;
    if (registry_.removeWindow)
        registry_.removeWindow();
    NotificationCenter::defaultCenter().post(NotificationName::refreshHomeData);
    auto connection = connection_.lock();
    if (connection && connection->deviceId && registry_.hasControlWindow &&
        registry_.hasControlWindow(*connection->deviceId) && registry_.releaseStreamerWhenTerminal)
        registry_.releaseStreamerWhenTerminal();
}
