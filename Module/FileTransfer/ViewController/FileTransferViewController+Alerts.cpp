/*
 * Puts the window's questions and failure notices on screen, attached to the widget that
 * sheetWindow returns. Most methods hand their arguments to FileTransferAlerts, while
 * showQuestionSheet builds its alert through showAlert. Answers come back through callbacks, so
 * whatever a callback touches must either still exist or be held weakly. The two alerts that can
 * close the window therefore capture a guarded pointer to its controller.
 */
#include "Common/UI/Alerts.h"
#include "Module/FileTransfer/View/FileTransferAlerts.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Resources/AssetImage.h"

#include <QMessageBox>
#include <QPointer>

bool FileTransferViewController::shouldCloseWindow() {
    // The answer may come after the window controller is gone; the guarded pointer then reads null
    // and the callback does nothing. Capturing this and reading windowController_ later would
    // depend on the view controller still being alive.
    QPointer<FileTransferWindowController> owner = windowController_;
    return FileTransferAlerts::shouldCloseWindow(sheetWindow(), viewModel()->statusFileDataSource, [owner] {
        if (owner)
            owner->close();
    });
}

void FileTransferViewController::showDisconnectAlert(const std::string& message) {
    QPointer<FileTransferWindowController> owner = windowController_;
    (void)FileTransferAlerts::showDisconnectAlert(sheetWindow(), message, [owner] {
        if (owner)
            owner->close();
    });
}

void FileTransferViewController::showQuestionSheet(const std::string& title, const std::string& message,
                                                   const std::string& confirm, const std::string& cancel,
                                                   std::function<void(bool)> completion) {
    QWidget* window = sheetWindow();
    // Without a window no question is shown and completion is not called, so a caller must not
    // count on an answer.
    if (!window)
        return;
    (void)showAlert(window, QString::fromStdString(title), QString::fromStdString(message),
                    assetImage("icon_alert_warning"), {QString::fromStdString(confirm), QString::fromStdString(cancel)},
                    [completion = std::move(completion)](int index) {
                        // The index follows the button list above: confirm is 0 and reports true,
                        // cancel is 1 and reports false. Reordering the list would reverse the
                        // answer.
                        if (completion)
                            completion(index == 0);
                    });
}

void FileTransferViewController::showDeleteAlert(bool isRemote, const std::vector<std::size_t>& indexSet,
                                                 std::function<void()> completion) {
    // The indexes in indexSet refer to rows of one pane's data source, so isRemote has to name the
    // pane they were taken from.
    const auto model = viewModel();
    (void)FileTransferAlerts::showDeleteAlert(sheetWindow(),
                                              isRemote ? model->remoteFileDataSource : model->localFileDataSource,
                                              indexSet, std::move(completion));
}

void FileTransferViewController::showStopTransferAlert(std::function<void()> completion) {
    (void)FileTransferAlerts::showStopTransferAlert(sheetWindow(), std::move(completion));
}

void FileTransferViewController::showClearAllAlert(std::function<void()> completion) {
    (void)FileTransferAlerts::showClearAllAlert(sheetWindow(), std::move(completion));
}

void FileTransferViewController::showDeleteFailAlert() {
    (void)FileTransferAlerts::showDeleteFailAlert(sheetWindow());
}

void FileTransferViewController::showOpenFailAlert() {
    (void)FileTransferAlerts::showOpenFailAlert(sheetWindow());
}

void FileTransferViewController::showFileConflictAlert(const std::string& title, const std::string& message,
                                                       bool applyToAll, const std::vector<std::string>& buttons,
                                                       std::function<void(int, bool)> completion) {
    QMessageBox* alert = FileTransferAlerts::showFileConflictAlert(sheetWindow(), title, message, applyToAll, buttons,
                                                                   std::move(completion));
    if (!alert)
        return;
    // When the question goes the window comes back with nothing focused, as when it first showed: left to Qt, its
    // reactivation would focus the first field of the tab chain.
    QPointer<QWidget> root(fileTransferView_.data());
    // The alert is also the connection's context, so the connection goes when the alert does. The
    // root view is guarded separately, since it can be destroyed while the question is open.
    QObject::connect(alert, &QMessageBox::finished, alert, [root] {
        if (!root)
            return;
        // focusWidget gives the child that would regain focus when the window is activated again,
        // even if the window is inactive now; clearing it stops that child from taking the keys
        // back. The root itself is left out because it gets the focus next.
        if (QWidget* focused = root->focusWidget(); focused && focused != root)
            focused->clearFocus();
        root->setFocus(Qt::OtherFocusReason);
    });
}
