#include "Module/FileTransfer/View/FileTransferAlerts.h"

#include "Common/Log/Log.h"
#include "Common/UI/Alerts.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace FileTransferAlerts {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// A sheet whose first button runs the completion; the others only dismiss it.
QMessageBox* sheet(QWidget* window, const std::string& message, const std::string& informative,
                   const QStringList& buttons, std::function<void()> completion) {
    if (!window)
        return nullptr;
    return showAlert(window, qt(message), qt(informative), assetImage("icon_alert_warning"), buttons,
                     [completion = std::move(completion)](int index) {
                         if (index == 0 && completion)
                             completion();
                     });
}

} // namespace

QMessageBox* showDisconnectAlert(QWidget* window, const std::string& message, std::function<void()> completion) {
    return sheet(window, Localizable::FileTrans::Disconnect::title(), message,
                 {qt(Localizable::FileTrans::Disconnect::confirmClose())}, std::move(completion));
}

bool shouldCloseWindow(QWidget* window, const std::vector<FileTransferStatusListModel>& tasks,
                       std::function<void()> closeWindow, QMessageBox** shown) {
    using Case = FileTransferStatusModel::Case;
    const bool busy = std::any_of(tasks.begin(), tasks.end(), [](const FileTransferStatusListModel& task) {
        return task.status.state == Case::wait || task.status.state == Case::progress;
    });
    if (!busy || !window)
        return true;
    QMessageBox* alert = sheet(window, Localizable::FileTrans::tips(), Localizable::FileTrans::Quit::tips(),
                               {qt(Localizable::FileTrans::Quit::confirm()), qt(Localizable::FileTrans::cancel())},
                               std::move(closeWindow));
    if (shown)
        *shown = alert;
    return false;
}

std::string deleteMessage(const std::vector<FileTransferModel>& rows, const std::vector<std::size_t>& indexSet) {
    if (indexSet.size() == 1 && indexSet.front() < rows.size())
        return Localizable::FileTrans::deleteToast(rows[indexSet.front()].name);
    return Localizable::FileTrans::DeleteSelect::Alert::title(static_cast<std::int64_t>(indexSet.size()));
}

QMessageBox* showDeleteAlert(QWidget* window, const std::vector<FileTransferModel>& rows,
                             const std::vector<std::size_t>& indexSet, std::function<void()> completion) {
    return sheet(window, deleteMessage(rows, indexSet), {},
                 {qt(Localizable::Alert::yes()), qt(Localizable::Alert::no())}, std::move(completion));
}

QMessageBox* showStopTransferAlert(QWidget* window, std::function<void()> completion) {
    return sheet(window, Localizable::FileTrans::stopTrans(), {},
                 {qt(Localizable::confirm()), qt(Localizable::Alert::no())}, std::move(completion));
}

QMessageBox* showClearAllAlert(QWidget* window, std::function<void()> completion) {
    return sheet(window, Localizable::FileTrans::tips(), Localizable::FileTrans::clearAll(),
                 {qt(Localizable::FileTrans::confirm()), qt(Localizable::FileTrans::cancel())}, std::move(completion));
}

QMessageBox* showSimpleAlert(QWidget* window, const std::string& text) {
    return sheet(window, text, {}, {qt(Localizable::Alert::yes())}, {});
}

QMessageBox* showDeleteFailAlert(QWidget* window) {
    return showSimpleAlert(window, Localizable::FileTrans::deleteFileFail());
}

QMessageBox* showOpenFailAlert(QWidget* window) {
    return showSimpleAlert(window, Localizable::FileTrans::openFileFail());
}

QMessageBox* showFileConflictAlert(QWidget* window, const std::string& title, const std::string& message,
                                   bool applyToAll, const std::vector<std::string>& buttons,
                                   std::function<void(int button, bool applyToAll)> completion) {
    if (buttons.empty()) {
        Log::error("File conflict question without buttons");
        return nullptr;
    }
    if (!window) {
        // Nothing to ask on: the file is left alone (a position past the buttons reads as skip) rather than the
        // transfer waiting for an answer for ever.
        Log::error("File conflict question without a window: skipped");
        if (completion)
            completion(static_cast<int>(buttons.size()), false);
        return nullptr;
    }
    QCheckBox* checkBox = nullptr;
    if (applyToAll)
        checkBox = new QCheckBox(qt(Localizable::FileTrans::selAllOption()));
    QStringList titles;
    for (const auto& button : buttons)
        titles.append(qt(button));
    // File names come from the peer: showProgramAlert shows them as written and wraps them inside the alert.
    return showProgramAlert(window, qt(title), qt(message), assetImage("icon_alert_warning"), titles, checkBox,
                            [checkBox = QPointer<QCheckBox>(checkBox), completion = std::move(completion)](int index) {
                                if (completion)
                                    completion(index, checkBox && checkBox->isChecked());
                            });
}

} // namespace FileTransferAlerts
