#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferAction.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDelegate.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferShortcutModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"
#include "Platform/Promise.h"
#include "Platform/Timer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FileTransferLocalWork;
class FileTransferManager;
class FileTransferStoreManager;
class FileTransferWindowSeam;
class LocalPlaces;
class Workspace;

// The model behind one file-transfer window (one per device): both panes, the task list and the two directions'
// engines, whose delegate it is. The engine reports from its own threads; every report is moved to the main
// queue, where everything else runs.
class FileTransferViewModel final : public FileTransferDelegate,
                                    public std::enable_shared_from_this<FileTransferViewModel> {
public:
    using ConflictChoices = std::map<int64_t, FileTransferFileConflictHandle>;

    static constexpr const char* kLocalRoot = "/";
    static constexpr const char* kRemoteRoot = ":/";
    // Tasks each direction of a window runs at once.
    static constexpr int64_t kMaxTransferCount = 3;

    [[nodiscard]] static std::shared_ptr<FileTransferViewModel> make(std::weak_ptr<FileTransferWindowSeam> controller);
    ~FileTransferViewModel() override;
    FileTransferViewModel(const FileTransferViewModel&) = delete;
    FileTransferViewModel& operator=(const FileTransferViewModel&) = delete;

    // ---- Fields (FileTransferViewModel.cpp) -----------------------------------------------------------------
    std::weak_ptr<FileTransferWindowSeam> viewController;
    // Download direction (peer to here) and upload direction, made on first use.
    [[nodiscard]] FileTransferManager& remoteManager();
    [[nodiscard]] FileTransferManager& localManager();
    std::vector<FileTransferShortcutModel> localNaviDataSource;
    std::vector<FileTransferShortcutModel> remoteNaviDataSource;
    std::vector<FileTransferModel> localFileDataSource;
    std::vector<FileTransferModel> remoteFileDataSource;
    // Newest first.
    std::vector<FileTransferStatusListModel> statusFileDataSource;
    std::map<int64_t, double> lastIndicatorExecutionTime;
    double indicatorSamplingInterval = 0.3;
    std::vector<FileTransferStatusListModel> cancelStatusFileDataSource;
    std::set<int64_t> transferIndexSet;
    std::unique_ptr<Timer> taskRefreshTimer;
    FileTransferShortcutModel localRootShortcutModel;
    FileTransferShortcutModel remoteRootShortcutModel;
    double statusBarLastClickTime = 0;
    std::vector<std::string> historyLocalStack;
    std::vector<std::string> historyRemoteStack;
    std::function<void(bool)> onHistoryLocalStackChanged;
    std::function<void(const std::string&)> onCurrentLocalPathChanged;
    // The shortcut places answered with a list other than the one shown: the path field names its place anew.
    std::function<void()> onLocalPlacesChanged;
    std::function<void(bool)> onHistoryRemoteStackChanged;
    std::function<void(const std::string&)> onCurrentRemotePathChanged;
    // Services; the program's by default.
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<LocalPlaces> places;
    FileTransferStoreManager* store = nullptr;

    [[nodiscard]] const std::optional<std::string>& currentLocalPath() const { return currentLocalPath_; }
    // Every assignment runs the path's side effects, also for an equal value.
    void setCurrentLocalPath(std::optional<std::string> path);
    [[nodiscard]] const std::string& currentRemotePath() const { return currentRemotePath_; }
    void setCurrentRemotePath(std::string path);
    [[nodiscard]] std::optional<std::string> deviceId() const;
    void loadInitialData();
    void loadRemoteInitData();
    [[nodiscard]] int64_t getTaskIndex();
    // Asks the file system: off the main thread only.
    [[nodiscard]] std::string defaultLocalPath() const;
    void setupDefaultReceivePath();

    // ---- Task list (FileTransferViewModel+Status.cpp) -------------------------------------------------------
    void addLocalStatusItem(int64_t index, const FileTransferModel& source, const std::optional<std::string>& target,
                            const std::string& transferUrl, const std::string& uuidSting);
    void addRemoteStatusItem(int64_t index, const FileTransferModel& source, const std::optional<std::string>& target,
                             const std::string& transferUrl);
    void updateStatusItem(int64_t index, const FileTransferStatusListModel& source);
    void markRetryFailed(const FileTransferStatusListModel& item);
    void updateStatusItemProgress(int64_t index, uint64_t transferedBytes, float progress, float speed,
                                  double remainingTime);
    void updateStatusItemPaused(int64_t index, const FileTransferResultInfo& info, bool isAuto);
    void updateStatusItemCompleted(int64_t index, const std::string& url, const FileTransferResultInfo& info);
    void updateStatusItemFailed(int64_t index, const Error& error, const FileTransferResultInfo& info);
    void refreshStatusList();
    void startTaskRefreshTimer();
    void stopTaskRefreshTimerIfIdle();
    void stopTaskRefreshTimer();
    // `partialSize`: what a download's partial file holds, read off the main thread.
    [[nodiscard]] FileTransferGrouInfo covertGroupInfoFromModel(const FileTransferStatusListModel& item,
                                                                uint64_t partialSize = 0) const;
    // Reads the downloads' partial files off the main thread, then queues the rows still waiting by then: each
    // resumes from what its partial file holds; for a retry, a row without one starts afresh.
    void queueDownloads(std::vector<FileTransferStatusListModel> rows, bool retry);
    [[nodiscard]] bool canAddTransferTask(const FileTransferModel& source,
                                          const std::optional<std::string>& target) const;
    [[nodiscard]] FileTransferStatusListModel* findStatusItem(int64_t index);
    // Waiting, paused or running.
    [[nodiscard]] static bool isUnfinished(const FileTransferStatusListModel& row);

    // ---- Task actions (FileTransferViewModel+Actions.cpp) ---------------------------------------------------
    void handleItemAction(int64_t index, FileTransferAction action);
    void statusBarAction(int action);
    [[nodiscard]] bool canRespondStatusBarClick();
    void openItem(int64_t index);
    void deleteItem(int64_t index);
    void retryItem(int64_t index);
    void startItem(int64_t index);
    void stopItem(int64_t index);
    void cancelItemAction(int64_t index, bool isNeedRemoveData);
    void startAllItem(bool onlyAutoPaused);
    void stopAllItem(bool autoPause);
    void cancelAllItem(bool isNeedRemoveData);
    void removelAllDoneItem();
    [[nodiscard]] bool isSupportResume();
    [[nodiscard]] Promise<ConflictChoices> handleFileConflict(const std::vector<FileTransferGrouInfo>& groups);
    void checkIsNeedDeleteItemByFileConflict(const ConflictChoices& selectResult);
    void updateStatusItemConflictStrategy(int64_t index, std::optional<FileTransferFileConflictHandle> strategy);

    // ---- Close and restore (FileTransferViewModel+Close.cpp) ------------------------------------------------
    void saveStatusData();
    // The list stored by a window's close; later changes of its rows are no longer stored.
    void keepStatusListWhenCloseWindow();
    // A row started, paused, ended or was removed, or learnt what a resume needs: stored once the current turn of
    // the main queue ends.
    void saveStatusChange();
    // A row's file list or its current partial file changed: stored at once, or by the next refresh tick when the
    // list was stored less than a second ago.
    void saveResumeInfo();
    void flushResumeInfo();
    void keepStatusListRatioWhenCloseWindow();
    void restoreTransferTasks();

    // ---- Analytics (FileTransferViewModel+Analytics.cpp) -----------------------------------------------------
    void sentDataEventTaskStart(FileTransferListType type);
    void sentDataEventItemStart(const FileTransferStatusListModel& item);
    void sentDataEventItemPaused(const FileTransferStatusListModel& item, const FileTransferResultInfo& info);
    void sentDataEventItemCompleted(const FileTransferStatusListModel& item, const FileTransferResultInfo& info);
    void sentDataEventItemFailed(const FileTransferStatusListModel& item, const Error& error,
                                 const FileTransferResultInfo& info);

    // ---- Engine (FileTransferViewModel+FileTransferDelegate.cpp) ---------------------------------------------
    Promise<ConflictChoices> transferFileConflict(const std::vector<FileTransferGrouInfo>& tasks) override;
    Promise<VexoPb_RpcResponse> sendFileTransferRequest(VexoPb_RpcRequest request,
                                                        std::optional<SentProtoBufMessageChannel> channel,
                                                        std::function<void(int)> channelResult) override;
    void sendFileTransferResponse(const VexoPb_RpcResponse& response) override;
    bool isSupportListCompress() override;
    void transferSizeIndicator(int64_t index, uint64_t size) override;
    bool updateTaskTotalBytes(const std::shared_ptr<FileTransferTaskInfoModel>& info) override;
    void updateTaskFileInfos(const std::shared_ptr<FileTransferTaskInfoModel>& info) override;
    void transferFileProgressDetail(int64_t index, const FileTransferOperationFileInfo& fileInfo,
                                    const std::optional<std::string>& local,
                                    FileTransferGroupFileStatus status) override;
    void transferProgress(int64_t index, uint64_t transferredBytes, float progress, float speed,
                          double remainingTime) override;
    void transferCompleted(int64_t index, const std::string& url, const FileTransferResultInfo& info) override;
    void transferFailed(int64_t index, const Error& error, const FileTransferResultInfo& info) override;
    void transferPaused(int64_t index, const FileTransferResultInfo& info, bool autoPause) override;
    void waitingTaskPaused(int64_t index, bool autoPause) override;
    void transferFileDeleted(FileTransferType type, int64_t index, const std::string& url) override;
    std::optional<VexoPb_FeatureFlag> peerFeatureList() override;
    void showTransferStartToast();

    // ---- Remote pane (FileTransferViewModel+Remote.cpp, +RemoteOperations.cpp) -------------------------------
    // The peer's listing of a path, read by rows (compressed or not, as the peer sends them).
    [[nodiscard]] Promise<std::vector<FileTransferModel>> refreshRemote(const std::string& path);
    void loadRemoteRootPath(std::function<void()> block, std::function<void()> errorHandler);
    void initRemoteTable(const std::string& path);
    void refreshRemoteTable(std::function<void()> sucHandler = nullptr, std::function<void()> errHandler = nullptr);
    void refreshRemoteTableWithBlock(std::function<void()> block);
    void goRemoteNextDirector(const std::string& path);
    void getRemoteTable(const std::string& path);
    void goRemoteParentDirButton();
    void goRemoteBack();
    [[nodiscard]] std::optional<std::string> getRemoteBackPath();
    void keepRemoteHistoryCurrentPath();
    void keepRemotePathWhenCloseWindow();
    void updateRemoteFileDataSource(std::vector<FileTransferModel> rows);
    void selectRemoteRow(const std::string& path);
    // The remote parent of a path: ":/" above a drive; nothing above the root.
    [[nodiscard]] static std::optional<std::string> remoteParentPath(const std::string& path);
    void createRemoteFolder();
    void editRemoteCell(const std::string& name);
    void renameRemoteItem(std::ptrdiff_t index, const std::string& newName);
    void deleteRemoteItem(const std::vector<std::size_t>& indexSet);
    void deleteRemoteItemAction(const FileTransferModel& row);
    void tapRemoteSentButton();
    void addDownloadTransferTask(const std::vector<FileTransferModel>& items);
    [[nodiscard]] std::vector<FileTransferModel>
    excludeQueuedDownloads(const std::vector<FileTransferModel>& items) const;
    void addDownloadTransferTaskForRetry(const std::vector<FileTransferStatusListModel>& items);
    // A download row whose current file has its partial file on disk, in the row's folder. Asks the disk.
    [[nodiscard]] static bool holdsPartialFile(const FileTransferStatusListModel& row);

    // ---- Local pane (FileTransferViewModel+Local.cpp, +LocalOperations.cpp) ----------------------------------
    // The spinner shows over the local table once a listing has waited this long.
    static constexpr double kLocalLoadingDelay = 0.2;
    // The path is current at once; the folder is read off the main thread, and `landed` runs once its rows (or its
    // failure) are in. Only the latest listing lands: one it overtook, or one still waiting at the close, does
    // nothing.
    void loadLocalFileListInDirectory(const std::string& path, bool removeAllDataSourceWhenFail,
                                      std::function<void()> landed = nullptr);
    void initLocalTable();
    void refreshLocalTable(std::function<void()> then = nullptr);
    // A local listing is under way.
    [[nodiscard]] bool isLocalLoading() const { return localLoading_; }
    // The folder on show in the local pane has its listing: a download can be sent into it, also while that same
    // folder is listed again.
    [[nodiscard]] bool localFolderListed() const {
        return currentLocalPath_ && shownLocalFolder_ && shownLocalFolder_->path == *currentLocalPath_;
    }
    // Whether the path is a folder (links followed), asked off the main thread; answered on the main queue while
    // this model lives.
    void checkLocalFolder(const std::string& path, std::function<void(bool)> answer);
    [[nodiscard]] std::optional<std::string> goUpLocalFolder() const;
    [[nodiscard]] std::optional<std::string> getLocalBackPath();
    void keepLocalHistoryCurrentPath();
    void goLocalParentDirButton();
    void goLocalBack();
    void selectLocalRow(const std::optional<std::string>& path);
    // The places are looked up off the main thread (a standard folder may lie on a mount that stalls); `landed`
    // hears, on the main queue, whether the list changed.
    void loadLocalNaviCommonPaths(std::function<void(bool changed)> landed = nullptr);
    [[nodiscard]] std::vector<std::filesystem::path> getExternalVolumes() const;
    void keepLocalPathWhenCloseWindow();
    void renameLocalItem(std::ptrdiff_t index, const std::string& newName);
    // Told the new folder's name, or nothing when none could be made; not told at all when refused at once.
    void createLocalFolder(std::function<void(std::optional<std::string>)> created);
    void editLocalCell(const std::string& name);
    void deleteLocalItems(const std::vector<std::size_t>& indexSet);
    void tapLocalSentButton();
    [[nodiscard]] static std::vector<FileTransferModel> fileModels(const std::vector<std::size_t>& indexSet,
                                                                   const std::vector<FileTransferModel>& from);
    void addUploadTransferTask(const std::vector<FileTransferModel>& items);
    void addUploadTransferTaskForRetry(const std::vector<FileTransferStatusListModel>& items);
    [[nodiscard]] std::vector<FileTransferStatusListModel>
    filterRetryItems(const std::vector<FileTransferStatusListModel>& items) const;

private:
    explicit FileTransferViewModel(std::weak_ptr<FileTransferWindowSeam> controller);
    [[nodiscard]] std::shared_ptr<FileTransferWindowSeam> controller() const { return viewController.lock(); }
    // Runs the body on the main queue while this model lives.
    void onMain(std::function<void(FileTransferViewModel&)> body);
    void toast(const char* key);
    // Pausing needs a peer that resumes; otherwise the peer is offered its upgrade. False also without a connection.
    [[nodiscard]] bool canPauseOrOfferUpgrade();
    [[nodiscard]] std::optional<std::string> peerVersion() const;
    // Resolves the next conflict question of a list, one at a time.
    void askConflicts(std::shared_ptr<struct ConflictRound> round);
    // Lists the local pane again when one of these folders is the one it shows.
    void refreshLocalTableIfShowing(const std::vector<std::filesystem::path>& folders);
    // Removes, off the main thread, the ".downloading" files the rows' downloads left, then refreshes the local
    // pane if it shows a folder they were in.
    void removePartialFiles(std::vector<FileTransferStatusListModel> rows);
    // Settles a round and asks the next waiting one.
    void endConflictRound(const std::shared_ptr<struct ConflictRound>& round);
    // Lists the current remote path for the table; `settled` runs after either outcome. Only the latest listing's
    // answer lands: a listing it overtook hands over its steps, those of the outcome only when it was of the same
    // path, so none is lost and none acts on a folder the user has left.
    void listRemoteRows(std::function<void()> success, std::function<void(const Error&)> failure,
                        std::function<void()> settled = nullptr);

    // Numbers the listing and shows the spinner once it has waited long enough.
    [[nodiscard]] uint64_t beginLocalListing();
    void endLocalListing();
    // Reloads the local table and selects the row of the path.
    [[nodiscard]] std::function<void()> reloadAndSelect(std::optional<std::string> path);

    std::shared_ptr<FileTransferManager> remoteManager_;
    std::shared_ptr<FileTransferManager> localManager_;
    std::optional<std::string> currentLocalPath_;
    std::string currentRemotePath_ = kRemoteRoot;
    uint64_t remoteListing_ = 0;
    // What waits for the remote listing in flight.
    struct RemoteListingSteps {
        std::string path;
        std::vector<std::function<void()>> successes;
        std::vector<std::function<void(const Error&)>> failures;
        std::vector<std::function<void()>> settled;
    };
    std::optional<RemoteListingSteps> remoteListingSteps_;
    bool statusListKeptAtClose_ = false;
    bool statusSavePending_ = false;
    // Conflict rounds in the order they were asked; the first is on the screen.
    std::deque<std::shared_ptr<struct ConflictRound>> conflictRounds_;
    std::optional<double> lastResumeInfoSave_;
    bool resumeInfoUnsaved_ = false;
    // The folder whose listing the local table shows, and whether it can be written.
    struct ShownLocalFolder {
        std::string path;
        bool writable = false;
    };
    std::optional<ShownLocalFolder> shownLocalFolder_;
    uint64_t localListing_ = 0;
    bool localLoading_ = false;
    // A look-up of the places is out; another was asked meanwhile; who waits for its answer.
    bool localPlacesLookup_ = false;
    bool localPlacesAgain_ = false;
    std::vector<std::function<void(bool)>> localPlacesLanded_;
    std::unique_ptr<FileTransferLocalWork> localWork_;
};
