#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/BaseViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"

#include <QPointer>
#include <memory>

class FileTransferCloseSteps;
class FileTransferLoadingView;
class FileTransferSilentUpgradeLoading;
class FileTransferConnectManager;
class FileTransferView;
class FileTransferViewModel;
class FileTransferWindowController;

// The content of a file-transfer window: it owns the main view, the view model and the connection, shows the
// centred loading view and the silent-upgrade overlay, asks its sheets, and is the window as the view model and
// the connection see it. Main thread only.
class FileTransferViewController final : public BaseViewController, public FileTransferWindowSeam {
public:
    FileTransferViewController();
    ~FileTransferViewController() override;

    // ---- Fields ---------------------------------------------------------------------------------------------
    [[nodiscard]] FileTransferLoadingView* loadingView() const;
    [[nodiscard]] FileTransferSilentUpgradeLoading* silentUpgradeLoading() const;
    FileTransferView& fileTransferView();
    [[nodiscard]] std::shared_ptr<FileTransferViewModel> viewModel();
    [[nodiscard]] std::shared_ptr<FileTransferConnectManager> connectManager() const override {
        return connectManager_;
    }
    void setConnectManager(std::shared_ptr<FileTransferConnectManager> manager);
    [[nodiscard]] FileTransferWindowController* windowController() const;
    void setWindowController(FileTransferWindowController* controller);
    // This controller as its view model and connection hold it.
    [[nodiscard]] std::weak_ptr<FileTransferWindowSeam> seam();

    // ---- Page ---------------------------------------------------------------------------------------------------
    void loadView() override;
    void viewDidAppear() override;
    void showLoading() override;
    void showLoading(const QString& text, double width) override;
    void hideLoading() override;
    void updateLoadingText(const QString& text) override;
    void addSilentUpgradeView(bool isAdd);

    // ---- Closing (FileTransferViewController+Alerts.cpp) ------------------------------------------------------
    // False, with the quit sheet up, while tasks wait or run in a shown window.
    [[nodiscard]] bool shouldCloseWindow();
    void handleWindowWillClose();
    // What the close stores, for a program that ends without closing the window.
    void keepStateWithoutClosing();

    // ---- Loading views (the connection's) ---------------------------------------------------------------------
    void showCenterLoading(const std::string& text) override;
    void hideCenterLoading() override;
    void updateLoadingText(const std::string& text) override;
    void showSilentUpgradeLoading(bool show) override;
    void updateSilentUpgradeLoadingText(const std::string& text) override;
    void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) override;
    void updateSilentUpgradeLoadingResult(FileTransferUpgradeResult result) override;
    [[nodiscard]] std::string getSilentUpgradeLoadingResultText() override;

    // ---- Window ---------------------------------------------------------------------------------------------
    [[nodiscard]] bool hasWindow() const override;
    [[nodiscard]] std::optional<ConnectResolution::Screen> screen() const override;
    [[nodiscard]] std::optional<ConnectDeviceInput> connectDeviceInput() const override;
    [[nodiscard]] std::shared_ptr<TriggerUpgradeTopToast>
    addTriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock, std::function<void()> closeBlock) override;
    bool focusControlWindow(const std::string& deviceId) override;
    void closeWindow() override;

    // ---- Sheets (FileTransferViewController+Alerts.cpp) --------------------------------------------------------
    void showDisconnectAlert(const std::string& message) override;
    void showQuestionSheet(const std::string& title, const std::string& message, const std::string& confirm,
                           const std::string& cancel, std::function<void(bool)> completion) override;
    void showDeleteAlert(bool isRemote, const std::vector<std::size_t>& indexSet,
                         std::function<void()> completion) override;
    void showStopTransferAlert(std::function<void()> completion) override;
    void showClearAllAlert(std::function<void()> completion) override;
    void showDeleteFailAlert() override;
    void showOpenFailAlert() override;
    void showFileConflictAlert(const std::string& title, const std::string& message, bool applyToAll,
                               const std::vector<std::string>& buttons,
                               std::function<void(int button, bool applyToAll)> completion) override;
    void showToast(const std::string& text) override;

    // ---- Main view and model (FileTransferViewController+Seam.cpp) ---------------------------------------------
    void showRemoteLoading() override;
    void hideRemoteLoading() override;
    void setRemoteSendButtonEnabled(bool enabled) override;
    void setLocalSendButtonEnabled(bool enabled) override;
    void showLocalLoading() override;
    void hideLocalLoading() override;
    void setLocalNewFolderEnabled(bool enabled) override;
    void reloadTable(FileTransferListType pane) override;
    [[nodiscard]] std::vector<std::size_t> takeSelectedRows(FileTransferListType pane) override;
    void selectRow(FileTransferListType pane, std::size_t row) override;
    void editName(FileTransferListType pane, std::size_t row) override;
    void reloadStatusList(std::size_t completedCount) override;
    void scrollStatusListToTop() override;
    void clearFirstResponder() override;
    [[nodiscard]] std::optional<double> statusListRatio() const override;
    void keepLocalPathWhenCloseWindow() override;
    void keepRemotePathWhenCloseWindow() override;
    void saveStatusData() override;
    void saveHeightRatio() override;
    void stopAllTaskWhenClose() override;
    void cancelAllTaskWhenClose() override;
    void restoreTransferTasks() override;
    void addStatusItems(bool onlyAutoPaused) override;
    void loadRemoteRootPath(std::function<void()> block, std::function<void()> errorHandler) override;
    void loadRemoteInitData() override;
    void handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) override;

private:
    // The window's sheets go on; nothing without a shown window.
    [[nodiscard]] QWidget* sheetWindow() const;
    [[nodiscard]] std::shared_ptr<FileTransferCloseSteps> closeSteps();
    void withModel(const std::function<void(FileTransferViewModel&)>& body);

    QPointer<FileTransferLoadingView> loadingView_;
    QPointer<FileTransferSilentUpgradeLoading> silentUpgradeLoading_;
    QPointer<FileTransferView> fileTransferView_;
    std::shared_ptr<FileTransferViewModel> viewModel_;
    std::shared_ptr<FileTransferConnectManager> connectManager_;
    QPointer<FileTransferWindowController> windowController_;
    std::shared_ptr<FileTransferCloseSteps> closeSteps_;
};
