#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileHandle.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferOperation.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Downloads one task, a remote file or folder: one send request names the files, then the peer pushes an ask, the
// blocks and a complete per file and a complete for the task. Files are received as ".downloading" twins beside
// their final place, inside the download folder only: every path the peer names is checked and opened relative to
// the folder without following links.
class FileTransferDownloadOperation final : public FileTransferOperation {
public:
    // A larger block from the peer fails the task rather than being held in memory.
    static constexpr size_t kMaxBlockBytes = 16u << 20;

    explicit FileTransferDownloadOperation(FileTransferGrouInfo groupInfo);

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
    void startTransfer() override;
    void finish(bool keep) override;
    void configDownloadInfo(const std::vector<VexoPb_FileInfo>& fileInfos);
    void downloadNextFile(const VexoPb_FileTransferAsk& ask);
    void downloadFileChunks(const VexoPb_FileTransferBlock& block);
    void downloadFileFinish(const VexoPb_FileTransferComplete& complete);
    // Makes the empty temporary file of an entry; false when none could be made.
    bool createAllocateFileSpace(const FileTransferOperationFileInfo& entry);
    bool openStoredFile(const std::string& localUrl, const std::string& expectedName);
    void sendFileConfirm(const VexoPb_FileTransferAsk& ask, uint64_t resumePoint,
                         vexo_pb::FileTransferError error = vexo_pb::FT_SUCCEEDED);
    void deleteTransferFile();
    // Reports the failure, tells the peer and ends the run.
    void fail(const Error& error, const std::string& reason, vexo_pb::FileTransferError peerError);
    void stopCancelled(const std::string& reason);
    [[nodiscard]] uint64_t availableDiskSpace() const;

    std::filesystem::path localDocumentsPath_;
    bool isConflictHandlingDone = false;
    std::vector<VexoPb_FileTransferAsk> waitingAsks_;
    FileTransferFileHandle transferDownloadFileHandle_;
    // The folder that holds the current temporary file, and the file's name there.
    FileTransferFileHandle currentFolder_;
    std::filesystem::path currentFolderPath_;
    std::string currentTempName_;
    // The name the current file takes at its complete.
    std::string currentFinalName_;
    // The current file continues a partial file an earlier run left.
    bool currentFromStore_ = false;
    int lastFailureCode_ = 0;
    // errno of the last temporary file or folder that could not be made.
    int createError_ = 0;
    // The current file arrived whole: a failure keeps it.
    bool keepReceivedFile_ = false;
    bool ended_ = false;
};
