#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferTaskQueueManager.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferCloseSteps.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"

#include <QApplication>

// ---- Main view ----------------------------------------------------------------------------------------------------

void FileTransferViewController::showRemoteLoading() {
    fileTransferView().showRemoteLoading();
}

void FileTransferViewController::hideRemoteLoading() {}

void FileTransferViewController::setRemoteSendButtonEnabled(bool) {}

void FileTransferViewController::setLocalSendButtonEnabled(bool) {}

void FileTransferViewController::reloadTable(FileTransferListType) {}

std::vector<std::size_t> FileTransferViewController::takeSelectedRows(FileTransferListType) {
    return {};
}

void FileTransferViewController::selectRow(FileTransferListType, std::size_t) {}

void FileTransferViewController::editName(FileTransferListType, std::size_t) {}

void FileTransferViewController::reloadStatusList(std::size_t completedCount) {
    fileTransferView().updateCompletedCount(int(completedCount));
}

void FileTransferViewController::scrollStatusListToTop() {}

void FileTransferViewController::clearFirstResponder() {
    if (QWidget* focused = QApplication::focusWidget(); focused && fileTransferView().isAncestorOf(focused))
        focused->clearFocus();
}

std::optional<double> FileTransferViewController::statusListRatio() const {
    if (!fileTransferView_)
        return std::nullopt;
    return fileTransferView_->statusListRatio();
}

// ---- The window model ---------------------------------------------------------------------------------------------

void FileTransferViewController::keepLocalPathWhenCloseWindow() {
    withModel([](auto& model) { model.keepLocalPathWhenCloseWindow(); });
}

void FileTransferViewController::keepRemotePathWhenCloseWindow() {
    withModel([](auto& model) { model.keepRemotePathWhenCloseWindow(); });
}

void FileTransferViewController::saveStatusData() {
    withModel([](auto& model) { model.saveStatusData(); });
}

void FileTransferViewController::saveHeightRatio() {
    withModel([](auto& model) { model.keepStatusListRatioWhenCloseWindow(); });
}

void FileTransferViewController::stopAllTaskWhenClose() {
    closeSteps()->stopAllTaskWhenClose();
}

void FileTransferViewController::cancelAllTaskWhenClose() {
    Log::info("文件传输-取消所有任务-当窗口关闭");
    withModel([](auto& model) { model.cancelAllItem(false); });
}

void FileTransferViewController::restoreTransferTasks() {
    withModel([](auto& model) { model.restoreTransferTasks(); });
}

void FileTransferViewController::addStatusItems(bool onlyAutoPaused) {
    withModel([onlyAutoPaused](auto& model) { model.startAllItem(onlyAutoPaused); });
}

void FileTransferViewController::loadRemoteRootPath(std::function<void()> block, std::function<void()> errorHandler) {
    viewModel()->loadRemoteRootPath(std::move(block), std::move(errorHandler));
}

void FileTransferViewController::loadRemoteInitData() {
    withModel([](auto& model) { model.loadRemoteInitData(); });
}

void FileTransferViewController::handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) {
    withModel([&request](auto& model) { model.remoteManager().queueManager().handlePeerRequest(request); });
}
