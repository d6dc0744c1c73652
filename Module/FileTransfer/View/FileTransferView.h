#pragma once

#include "Common/UI/BaseView.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferListType.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"
#include "Module/FileTransfer/View/FileTransferStatusListHeight.h"
#include "Module/FileTransfer/View/FileTransferStatusTrackingProtocol.h"
#include "Module/FileTransfer/View/PanDivideView.h"

#include <QPointer>
#include <QString>
#include <memory>

class CustomLabel;
class FileTransferImageButton;
class FileTransferSentButton;
class FileTransferStatusList;
class FileTransferTableLoadingView;
class FileTransferTableNavigationView;
class FileTransferTableView;
class FileTransferViewController;
class FileTransferViewModel;
namespace Ruvane {
class MacButton;
}

// The whole content of a file-transfer window: the device titles with their send buttons and selection counts,
// the two panes, and the transfer-list box under them, whose height the user drags. It keeps no data of its own:
// it forwards the user's actions to the window's view model and shows what the model reports. Main thread only.
class FileTransferView : public BaseView, public FileTransferStatusTrackingProtocol {
public:
    static constexpr double kMinListHeight = FileTransferStatusListHeight::kMinListHeight;

    FileTransferView(FileTransferViewController* viewController, const QRect& frame);
    ~FileTransferView() override;

    // ---- Fields ---------------------------------------------------------------------------------------------
    QPointer<FileTransferViewController> viewController;
    std::weak_ptr<FileTransferViewModel> viewModel;
    BaseView* contentView = nullptr;
    BaseView* localTitleTabContainerView = nullptr;
    BaseView* remoteTitleTabContainerView = nullptr;
    CustomLabel* localTitleView = nullptr;
    Ruvane::MacButton* localComputerTag = nullptr;
    CustomLabel* selectLocalFilesLabel = nullptr;
    CustomLabel* selectRemoteFilesLabel = nullptr;
    FileTransferSentButton* sentLocalFilesButton = nullptr;
    FileTransferSentButton* sentRemoteFilesButton = nullptr;
    Ruvane::MacButton* remoteComputerTag = nullptr;
    BaseView* localTableContainerView = nullptr;
    FileTransferTableNavigationView* localTableNavigationView = nullptr;
    FileTransferTableView* localTableView = nullptr;
    BaseView* remoteTableContainerView = nullptr;
    FileTransferTableNavigationView* remoteTableNavigationView = nullptr;
    FileTransferTableView* remoteTableView = nullptr;
    // Made detached; shown over the remote pane while its listing loads.
    QPointer<FileTransferTableLoadingView> remoteLoadingView;
    // Made detached; shown over the local table while its listing waits for the folder.
    QPointer<FileTransferTableLoadingView> localLoadingView;
    CustomLabel* transferListTitle = nullptr;
    CustomLabel* transferListLabel = nullptr;
    PanDivideView* panDivider = nullptr;
    BaseView* statusListContainerView = nullptr;
    BaseView* statusListTopLine = nullptr;
    FileTransferImageButton* startTaskButton = nullptr;
    FileTransferImageButton* stopTaskButton = nullptr;
    FileTransferImageButton* cancelAllButton = nullptr;
    FileTransferImageButton* removeDoneButton = nullptr;
    FileTransferStatusList* transferStatusTable = nullptr;
    CustomLabel* remoteTitleView = nullptr;

    // The indexes the view model's bar actions know the toolbar buttons by.
    enum StatusBarButton { start = 0, stopAll = 1, cancelAll = 2, removeDone = 3 };

    // ---- Operations -----------------------------------------------------------------------------------------
    virtual void setupViews();
    virtual void updateDeviceTitles();
    virtual void restoreStatusListHeight();
    virtual void bindLocalEvents();
    virtual void bindRemoteEvents();
    virtual void bindStatusListEvents();
    virtual void updateLocalSelectedCount(int count);
    virtual void updateRemoteSelectedCount(int count);
    virtual void updateCompletedCount(int count);
    virtual void showRemoteLoading();
    virtual void showLocalLoading();
    virtual void hideLocalLoading();
    virtual void adjustStatusListHeight();
    void enterStatusListView() override;
    void exitStatusListView() override;
    // A drag of the divider; the rules decide whether the box follows.
    virtual void handlePanGesture(PanDivideView::PanGesture& gesture);
    [[nodiscard]] FileTransferTableView* tableView(FileTransferListType side) const;

    // The text of a selection count: the number up to 999, then "999+".
    [[nodiscard]] static QString selectedCountText(int count);
    [[nodiscard]] const FileTransferStatusListHeight& statusListHeight() const { return statusListHeight_; }
    // A drag of the divider by dy points upward; false when the rules refused it and the distance keeps adding up.
    bool dragStatusList(double dy);
    // The box's share of the view's height.
    [[nodiscard]] double statusListRatio() const;

    void layoutSubviews() override;
    // Takes the focus from whatever holds it below this view and keeps it here, where it shows nothing.
    void focusNothing();
    // Send of the remote pane: on while rows are chosen and the local folder it would send into is listed.
    void refreshRemoteSendButton();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    virtual void viewDidMoveToWindow();

private:
    [[nodiscard]] std::shared_ptr<FileTransferViewModel> model() const { return viewModel.lock(); }
    void setStatusListHeight(FileTransferStatusListHeight height);
    void updateSelectedCount(CustomLabel* label, int count);
    void resetSelectedCount(FileTransferListType side);
    // A folder of this side opened from the path field (no check) or from a double-clicked row.
    void openLocalFolder(const std::string& path, bool fromRow);
    void openRemoteFolder(const FileTransferModel& row);
    void localPathChanged(const std::string& path);
    void remotePathChanged(const std::string& path);
    void layoutTitles();
    void layoutSelectedCounts();
    void layoutStatusListBox(const QRect& box);

    FileTransferStatusListHeight statusListHeight_;
    QPointer<QWidget> lastWindow_;
    QString localAlias_;
    QString remoteAlias_;
};
