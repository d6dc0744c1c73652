#include "Common/Log/Log.h"
#include "Common/UI/Alerts.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"

#include <QPointer>

namespace {

QString text(const char* key) {
    return QString::fromStdString(LocalizedTable::text(key));
}

// A warning sheet whose first button alone acts.
void sheet(QWidget* window, const QString& message, const QString& informative, const QStringList& buttons,
           std::function<void()> first) {
    if (!window)
        return;
    (void)showAlert(window, message, informative, assetImage("icon_alert_warning"), buttons,
                    [first = std::move(first)](int index) {
                        if (index == 0 && first)
                            first();
                    });
}

} // namespace

bool FileTransferViewController::shouldCloseWindow() {
    const auto model = viewModel();
    const bool busy = std::any_of(model->statusFileDataSource.begin(), model->statusFileDataSource.end(),
                                  [](const FileTransferStatusListModel& row) {
                                      const auto state = row.status.state;
                                      return state == FileTransferStatusModel::Case::wait ||
                                             state == FileTransferStatusModel::Case::progress;
                                  });
    QWidget* window = sheetWindow();
    if (!busy || !window)
        return true;
    QPointer<FileTransferWindowController> owner = windowController_;
    sheet(window, text("FileTrans.tips"), text("FileTrans.Quit.tips"),
          {text("FileTrans.Quit.confirm"), text("FileTrans.cancel")}, [owner] {
              if (owner)
                  owner->close();
          });
    return false;
}

void FileTransferViewController::showDisconnectAlert(const std::string& message) {
    QPointer<FileTransferWindowController> owner = windowController_;
    sheet(sheetWindow(), text("FileTrans.disconnect.title"), QString::fromStdString(message),
          {text("FileTrans.disconnect.confirmClose")}, [owner] {
              if (owner)
                  owner->close();
          });
}

void FileTransferViewController::showQuestionSheet(const std::string& title, const std::string& message,
                                                   const std::string& confirm, const std::string& cancel,
                                                   std::function<void(bool)> completion) {
    QWidget* window = sheetWindow();
    if (!window)
        return;
    (void)showAlert(window, QString::fromStdString(title), QString::fromStdString(message),
                    assetImage("icon_alert_warning"), {QString::fromStdString(confirm), QString::fromStdString(cancel)},
                    [completion = std::move(completion)](int index) {
                        if (completion)
                            completion(index == 0);
                    });
}

void FileTransferViewController::showDeleteAlert(bool isRemote, const std::vector<std::size_t>& indexSet,
                                                 std::function<void()> completion) {
    const auto model = viewModel();
    const auto& rows = isRemote ? model->remoteFileDataSource : model->localFileDataSource;
    const std::string message =
        indexSet.size() == 1 && indexSet.front() < rows.size()
            ? LocalizedTable::formatted("FileTrans.deleteToast", rows[indexSet.front()].name)
            : LocalizedTable::formatted("FileTrans.DeleteSelect.Alert.title", std::to_string(indexSet.size()));
    sheet(sheetWindow(), QString::fromStdString(message), {}, {text("Alert.yes"), text("Alert.no")},
          std::move(completion));
}

void FileTransferViewController::showStopTransferAlert(std::function<void()> completion) {
    sheet(sheetWindow(), text("FileTrans.stopTrans"), {}, {text("Confirm"), text("Alert.no")}, std::move(completion));
}

void FileTransferViewController::showClearAllAlert(std::function<void()> completion) {
    sheet(sheetWindow(), text("FileTrans.tips"), text("FileTrans.clearAll"),
          {text("FileTrans.confirm"), text("FileTrans.cancel")}, std::move(completion));
}

void FileTransferViewController::showDeleteFailAlert() {
    sheet(sheetWindow(), text("FileTrans.deleteFileFail"), {}, {text("Alert.yes")}, nullptr);
}

void FileTransferViewController::showOpenFailAlert() {
    sheet(sheetWindow(), text("FileTrans.openFileFail"), {}, {text("Alert.yes")}, nullptr);
}

void FileTransferViewController::showFileConflictAlert(const std::string&, const std::string&, bool,
                                                       const std::vector<std::string>& buttons,
                                                       std::function<void(int, bool)>) {
    if (buttons.empty()) {
        Log::error("文件传输-冲突弹窗-没有按钮");
        return;
    }
}
