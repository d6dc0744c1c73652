#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QMessageBox;
class QWidget;

// The questions and notices of a file-transfer window. The sheets hang on `window` with the warning icon; without
// a window nothing shows and no completion runs. Completions run only for the first button. Each returns the
// alert it put up (nothing when none), which deletes itself when it closes.
namespace FileTransferAlerts {

QMessageBox* showDisconnectAlert(QWidget* window, const std::string& message, std::function<void()> completion);

// True when the window may close now: no task waits or runs, or there is no window to ask on. Otherwise puts up
// the quit sheet, whose first button runs `closeWindow`, and answers false.
[[nodiscard]] bool shouldCloseWindow(QWidget* window, const std::vector<FileTransferStatusListModel>& tasks,
                                     std::function<void()> closeWindow, QMessageBox** shown = nullptr);

// One row in range is named; any other set is counted.
[[nodiscard]] std::string deleteMessage(const std::vector<FileTransferModel>& rows,
                                        const std::vector<std::size_t>& indexSet);
QMessageBox* showDeleteAlert(QWidget* window, const std::vector<FileTransferModel>& rows,
                             const std::vector<std::size_t>& indexSet, std::function<void()> completion);

QMessageBox* showStopTransferAlert(QWidget* window, std::function<void()> completion);
QMessageBox* showClearAllAlert(QWidget* window, std::function<void()> completion);
QMessageBox* showSimpleAlert(QWidget* window, const std::string& text);
QMessageBox* showDeleteFailAlert(QWidget* window);
QMessageBox* showOpenFailAlert(QWidget* window);

// The name-conflict question, a sheet of `window` that holds the whole program until it is answered with the
// chosen button's position and whether "apply to all" was ticked. The check box is offered only with `applyToAll`.
// An empty button list is logged and never answered; without a window the answer is at once a position past the
// buttons (skip).
QMessageBox* showFileConflictAlert(QWidget* window, const std::string& title, const std::string& message,
                                   bool applyToAll, const std::vector<std::string>& buttons,
                                   std::function<void(int button, bool applyToAll)> completion);

} // namespace FileTransferAlerts
