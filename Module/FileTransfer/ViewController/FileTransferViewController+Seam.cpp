/*
 * Forwards calls on the view controller to the objects that carry them out, so callers need not
 * know the view tree or the model. The first group acts on the main view: loading overlays,
 * buttons, the two file tables and the transfer list. The second reaches the window model, mostly
 * through withModel, for saving state on close, stopping or starting transfers, and remote
 * requests. Little is decided here beyond checks for absent views and the order of a few paired
 * calls.
 */
#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferTaskQueueManager.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferTableLoadingView.h"
#include "Module/FileTransfer/View/FileTransferNavigationButton.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferStatusList.h"
#include "Module/FileTransfer/View/FileTransferTableNavigationView.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferCloseSteps.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"

#include <QApplication>

// ---- Main view ----------------------------------------------------------------------------------------------------

void FileTransferViewController::showRemoteLoading() {
    fileTransferView().showRemoteLoading();
}

void FileTransferViewController::hideRemoteLoading() {
    // The loading view may be absent, in which case there is nothing to take down.
    if (auto& loading = fileTransferView().remoteLoadingView)
        loading->removeFromSuperview();
}

void FileTransferViewController::setRemoteSendButtonEnabled(bool enabled) {
    fileTransferView().sentRemoteFilesButton->updateState(enabled);
}

void FileTransferViewController::setLocalSendButtonEnabled(bool enabled) {
    fileTransferView().sentLocalFilesButton->updateState(enabled);
}

void FileTransferViewController::showLocalLoading() {
    fileTransferView().showLocalLoading();
}

// Unlike its remote counterpart, hiding the local overlay is followed by a refresh of the remote
// send button.
void FileTransferViewController::hideLocalLoading() {
    fileTransferView().hideLocalLoading();
    fileTransferView().refreshRemoteSendButton();
}

void FileTransferViewController::setLocalNewFolderEnabled(bool enabled) {
    fileTransferView().localTableNavigationView->newFolderButton()->setEnabled(enabled);
}

// The pane value picks the table; the row numbers given to selectRow and editName count within
// that same table.
void FileTransferViewController::reloadTable(FileTransferListType pane) {
    fileTransferView().tableView(pane)->sortAndReload();
}

std::vector<std::size_t> FileTransferViewController::takeSelectedRows(FileTransferListType pane) {
    return fileTransferView().tableView(pane)->takeSelectedRows();
}

void FileTransferViewController::selectRow(FileTransferListType pane, std::size_t row) {
    fileTransferView().tableView(pane)->selectRow(row);
}

void FileTransferViewController::editName(FileTransferListType pane, std::size_t row) {
    fileTransferView().tableView(pane)->editName(row);
}

// The list is refreshed before the count is passed on. The caller supplies the count, so it has to
// match the list's state at the time of the call.
void FileTransferViewController::reloadStatusList(std::size_t completedCount) {
    fileTransferView().transferStatusTable->refreshList();
    fileTransferView().updateCompletedCount(int(completedCount));
}

void FileTransferViewController::scrollStatusListToTop() {
    fileTransferView().transferStatusTable->tableView()->scrollToTop();
}

void FileTransferViewController::clearFirstResponder() {
    // Focus held elsewhere, such as in another window, is left alone. isAncestorOf is false for
    // the view itself, so the view also keeps the focus when it holds it directly.
    if (QWidget* focused = QApplication::focusWidget(); focused && fileTransferView().isAncestorOf(focused))
        focused->clearFocus();
}

std::optional<double> FileTransferViewController::statusListRatio() const {
    // Tests the member rather than going through fileTransferView(), so a caller asking before the
    // view exists gets nullopt and can tell that from a real ratio.
    if (!fileTransferView_)
        return std::nullopt;
    return fileTransferView_->statusListRatio();
}

// ---- The window model ---------------------------------------------------------------------------------------------

void FileTransferViewController::keepLocalPathWhenCloseWindow() {
    // The generic lambda receives the model by reference; the other withModel calls below follow
    // the same pattern.
    withModel([](auto& model) { model.keepLocalPathWhenCloseWindow(); });
}

void FileTransferViewController::keepRemotePathWhenCloseWindow() {
    withModel([](auto& model) { model.keepRemotePathWhenCloseWindow(); });
}

void FileTransferViewController::saveStatusData() {
    withModel([](auto& model) { model.keepStatusListWhenCloseWindow(); });
}

void FileTransferViewController::saveHeightRatio() {
    withModel([](auto& model) { model.keepStatusListRatioWhenCloseWindow(); });
}

void FileTransferViewController::stopAllTaskWhenClose() {
    // Stopping goes through the close steps, whereas cancelAllTaskWhenClose works on the model
    // directly.
    closeSteps()->stopAllTaskWhenClose();
}

void FileTransferViewController::cancelAllTaskWhenClose() {
    Log::info("文件传输-取消所有任务-当窗口关闭");
    withModel([](auto& model) {
        // The refresh timer is stopped before the items are cancelled; keep this order, so that
        // the timer is no longer running while the list is being emptied of work.
        model.stopTaskRefreshTimer();
        model.cancelAllItem(false);
    });
}

void FileTransferViewController::restoreTransferTasks() {
    withModel([](auto& model) { model.restoreTransferTasks(); });
}

void FileTransferViewController::addStatusItems(bool onlyAutoPaused) {
    // The flag is captured by value and passed on unchanged; which items it covers is settled in
    // startAllItem.
    withModel([onlyAutoPaused](auto& model) { model.startAllItem(onlyAutoPaused); });
}

void FileTransferViewController::loadRemoteRootPath(std::function<void()> block, std::function<void()> errorHandler) {
    // Both callbacks are moved into the model's call, so this controller keeps no copy and cannot
    // call them itself.
    viewModel()->loadRemoteRootPath(std::move(block), std::move(errorHandler));
}

void FileTransferViewController::loadRemoteInitData() {
    withModel([](auto& model) { model.loadRemoteInitData(); });
}

void FileTransferViewController::handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) {
    // The request is captured by reference to avoid a copy, so it must stay alive until the lambda
    // has run. Deferring the lambda beyond this call would require capturing the request by value.
    withModel([&request](auto& model) { model.remoteManager().queueManager().handlePeerRequest(request); });
}
