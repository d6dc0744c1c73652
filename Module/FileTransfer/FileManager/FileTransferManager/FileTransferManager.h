#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDelegate.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferGrouInfo.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferTaskQueueManager.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferType.h"
#include "Platform/Promise.h"
#include "Proto/FileTransferRequests.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FileTransferDiskQueue;

// One direction of a file-transfer window: it checks new tasks for names that already exist at their target, asks
// the window about those, and queues the tasks; it also runs the remote file operations. Main thread only; a
// download's check of its local folder runs on the manager's disk queue.
class FileTransferManager final : public std::enable_shared_from_this<FileTransferManager> {
public:
    [[nodiscard]] static std::shared_ptr<FileTransferManager>
    make(FileTransferType transferType, std::weak_ptr<FileTransferDelegate> delegate,
         std::optional<int64_t> maxTransferCount = std::nullopt);

    void addTransferTaskGroup(std::vector<FileTransferGrouInfo> files);

    [[nodiscard]] Promise<VexoPb_FileDirectory> requestReadDirectory(const std::string& path);
    [[nodiscard]] Promise<bool> requestRename(const std::string& path, const std::string& newName);
    [[nodiscard]] Promise<std::string> requestCreateDirectory(const std::string& path);
    [[nodiscard]] Promise<bool> requestRemoveDirectory(const std::string& path);
    [[nodiscard]] Promise<bool> requestRemoveFile(const std::string& path);
    // Which of the names exist in the upload target folder; in `path` for the second form.
    [[nodiscard]] Promise<std::vector<std::string>> requestFileExist(const std::vector<std::string>& names);
    [[nodiscard]] Promise<std::vector<std::string>> requestFileExist(const std::string& path,
                                                                     const std::vector<std::string>& names);
    void deleteRemoteTempFile(const std::string& uniqueID);

    [[nodiscard]] FileTransferTaskQueueManager& queueManager() { return *queueManager_; }
    [[nodiscard]] FileTransferType fileTransferType() const { return fileTransferType_; }
    [[nodiscard]] const std::string& localDocumentsPath();
    void setLocalDocumentsPath(std::string path) { localDocumentsPath_ = std::move(path); }

    std::string uploadTargetPath = FileTransferRequests::kDefaultTargetPath;

private:
    FileTransferManager(FileTransferType transferType, std::weak_ptr<FileTransferDelegate> delegate,
                        std::optional<int64_t> maxTransferCount);
    [[nodiscard]] Promise<VexoPb_RpcResponse> send(const VexoPb_FileTransferFtpRequest& request);
    void checkDownloadNames(const std::filesystem::path& folder, std::vector<FileTransferGrouInfo> tasks);
    void forgetExpected(const std::vector<FileTransferGrouInfo>& tasks);
    void askAndQueue(std::vector<FileTransferGrouInfo> tasks, std::vector<FileTransferGrouInfo> conflicting);
    void queue(std::vector<FileTransferGrouInfo> tasks,
               const std::map<int64_t, FileTransferFileConflictHandle>& choices);
    [[nodiscard]] int32_t nextTaskId() { return ++currentTransferTaskId_; }

    int32_t currentTransferTaskId_ = 0;
    FileTransferType fileTransferType_;
    std::weak_ptr<FileTransferDelegate> delegate_;
    std::shared_ptr<FileTransferTaskQueueManager> queueManager_;
    std::optional<std::string> localDocumentsPath_;
    std::map<std::filesystem::path, std::shared_ptr<FileTransferDiskQueue>> disks_;
};
