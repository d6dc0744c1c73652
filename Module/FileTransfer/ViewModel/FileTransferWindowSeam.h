#pragma once

#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferListType.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferViewControllerRef.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FileTransferConnectManager;

// The window's view controller as its view model sees it: the engine's calls, plus the sheets, toasts and main
// view the panes and the task list drive. The view model holds it weakly. Main thread only.
class FileTransferWindowSeam : public FileTransferViewControllerRef {
public:
    // ---- Connection -----------------------------------------------------------------------------------------
    [[nodiscard]] virtual std::shared_ptr<FileTransferConnectManager> connectManager() const = 0;
    // The input the window was opened with; nothing once the window or its controller is gone.
    [[nodiscard]] virtual std::optional<ConnectDeviceInput> connectDeviceInput() const = 0;

    // ---- Sheets: completions run only for the first button ----------------------------------------------------
    // One row named, else the number of rows.
    virtual void showDeleteAlert(bool isRemote, const std::vector<std::size_t>& indexSet,
                                 std::function<void()> completion) = 0;
    virtual void showStopTransferAlert(std::function<void()> completion) = 0;
    virtual void showClearAllAlert(std::function<void()> completion) = 0;
    virtual void showDeleteFailAlert() = 0;
    virtual void showOpenFailAlert() = 0;
    // The name-conflict question: the chosen button's position and whether it applies to all. Asked one at a
    // time; the answer may come later. An empty button list is never answered.
    virtual void showFileConflictAlert(const std::string& title, const std::string& message, bool applyToAll,
                                       const std::vector<std::string>& buttons,
                                       std::function<void(int button, bool applyToAll)> completion) = 0;

    // ---- Toasts ----------------------------------------------------------------------------------------------
    // The short notice over the key window; nothing when there is none.
    virtual void showToast(const std::string& text) = 0;

    // ---- Main view -------------------------------------------------------------------------------------------
    // Sorts the pane's rows by the stored order and shows them.
    virtual void reloadTable(FileTransferListType pane) = 0;
    // The rows the pane's table has selected, which it then clears; empty without a table.
    [[nodiscard]] virtual std::vector<std::size_t> takeSelectedRows(FileTransferListType pane) = 0;
    // Adds the row to the selection and scrolls it into view.
    virtual void selectRow(FileTransferListType pane, std::size_t row) = 0;
    // Starts editing the row's name, with the row's rename selection.
    virtual void editName(FileTransferListType pane, std::size_t row) = 0;
    virtual void setLocalSendButtonEnabled(bool enabled) = 0;
    // The spinner over the local table while its listing is under way.
    virtual void showLocalLoading() = 0;
    virtual void hideLocalLoading() = 0;
    // New Folder is on once the listing shows the folder can be written.
    virtual void setLocalNewFolderEnabled(bool enabled) = 0;
    // Redraws the transfer list and its bar buttons; the completed-tasks label shows the count (hidden at 0).
    virtual void reloadStatusList(std::size_t completedCount) = 0;
    virtual void scrollStatusListToTop() = 0;
    virtual void clearFirstResponder() = 0;
    // The transfer list's share of the main view's height; nothing without a main view.
    [[nodiscard]] virtual std::optional<double> statusListRatio() const = 0;
};
