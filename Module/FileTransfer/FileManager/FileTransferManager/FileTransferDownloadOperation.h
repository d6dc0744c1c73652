#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileHandle.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferOperation.h"

class FileTransferDiskQueue;
struct FeatureLevels;

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Downloads one task, a remote file or folder: one send request names the files, then the peer pushes an ask, the
// blocks and a complete per file and a complete for the task. Files are received as ".downloading" twins beside
// their final place, inside the download folder only: every path the peer names is checked and opened relative to
// the folder without following links. Every file-system call runs on the operation's disk queue; the peer's requests
// are taken one after the other, each once the disk has answered the one before, so a stalled disk holds the task
// where it is while the main thread, a pause and a cancel go on.
class FileTransferDownloadOperation final : public FileTransferOperation {
public:
    // A larger block from the peer fails the task rather than being held in memory.
    static constexpr size_t kMaxBlockBytes = 16u << 20;

    explicit FileTransferDownloadOperation(FileTransferGrouInfo groupInfo);
    // The open files close on the disk queue.
    ~FileTransferDownloadOperation() override;

    // The ".downloading" file a download left at `localUrl` (the suffix added when the URL names the final name),
    // when it is a regular file inside `folder`; nothing otherwise. Task records go stale or are edited: whatever
    // else one names is never written to or removed.
    [[nodiscard]] static std::optional<std::filesystem::path> partialFileAt(const std::string& localUrl,
                                                                            const std::filesystem::path& folder);
    // Removes that file; true when one was removed.
    static bool removePartialFile(const std::string& localUrl, const std::filesystem::path& folder);

    // A request the peer pushed; requests of another task are ignored.
    void receivePeerRequest(const VexoPb_FileTransferFtpRequest& request);
    [[nodiscard]] const std::filesystem::path& localDocumentsPath() const { return localDocumentsPath_; }

private:
    // What only the disk queue touches: the folder of the current file and the file.
    struct DiskFile;

    void startTransfer() override;
    void finish(bool keep) override;
    void configDownloadInfo(const VexoPb_FileTransferSendResponse& answer, const FeatureLevels& peer);
    void listed(std::vector<FileTransferOperationFileInfo> list, uint64_t total, bool ok, bool fits,
                std::shared_ptr<FileTransferTaskInfoModel> info);
    // The task's list is known and its folder made: the peer's requests are taken from here on.
    void configured();
    // Takes the waiting requests in order until one waits for the disk.
    void pump();
    void takeRequest(VexoPb_FileTransferFtpRequest request);
    // The disk answered the current request; false when the run ended or was stopped meanwhile.
    [[nodiscard]] bool diskAnswered();
    void stepDone();
    void downloadNextFile(const VexoPb_FileTransferAsk& ask);
    void askChecked(const VexoPb_FileTransferAsk& ask, bool fromStore, uint64_t space);
    void downloadFileChunks(VexoPb_FileTransferBlock block);
    void downloadFileFinish(const VexoPb_FileTransferComplete& complete);
    void sendFileConfirm(const VexoPb_FileTransferAsk& ask, uint64_t resumePoint,
                         vexo_pb::FileTransferError error = vexo_pb::FT_SUCCEEDED);
    void deleteTransferFile();
    // Reports the failure, tells the peer and ends the run.
    void fail(const Error& error, const std::string& reason, vexo_pb::FileTransferError peerError);
    void stopCancelled(const std::string& reason);

    std::filesystem::path localDocumentsPath_;
    std::shared_ptr<FileTransferDiskQueue> disk_;
    std::shared_ptr<DiskFile> diskFile_;
    // The peer's requests not yet taken; a request is taken once the one before it has all its answers.
    std::deque<VexoPb_FileTransferFtpRequest> waiting_;
    bool busy_ = false;
    bool isConflictHandlingDone = false;
    // The current temporary file's folder, and the file's name there.
    std::filesystem::path currentFolderPath_;
    std::string currentTempName_;
    // The name the current file takes at its complete.
    std::string currentFinalName_;
    // The current file continues a partial file an earlier run left.
    bool currentFromStore_ = false;
    int lastFailureCode_ = 0;
    // The current file arrived whole: a failure keeps it.
    bool keepReceivedFile_ = false;
    bool ended_ = false;
};
