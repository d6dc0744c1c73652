#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileHandle.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferOperation.h"
#include "Proto/FileTransferRequests.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DispatchQueue;
class FileTransferDiskQueue;
struct FileTransferUploadPreparation;

// Uploads one task, a file or a folder with everything below it, into a folder of the device: the task is
// prepared off the main queue (a folder may hold a hundred thousand files), announced, then each file is asked
// for, sent in blocks from the peer's resume point and completed, one file after the other. Against a speedy peer the
// blocks go on the file channel paced by the channel's acceptance, with a bounded number waiting for their confirms.
class FileTransferUploadOperation final : public FileTransferOperation {
public:
    static constexpr double kChunkInterval = 0.002;
    static constexpr double kChunkRetryInterval = 0.01;
    static constexpr double kFileChannelTimeout = 30;
    // Blocks sent ahead of their confirms; each holds its bytes until confirmed.
    static constexpr int kMaxUnconfirmedBlocks = 32;
    // A folder's running sizes handed to the window in one turn of the main queue.
    static constexpr size_t kRunningSizesPerTurn = 1000;

    explicit FileTransferUploadOperation(FileTransferGrouInfo groupInfo);

    [[nodiscard]] const std::string& uploadTargetPath() const { return uploadTargetPath_; }

private:
    struct FileRun;
    class Preparation;

    void startTransfer() override;
    // Lists, counts and describes the files on the operation's own queue; the running sizes and the result come
    // back to the main queue.
    void prepare();
    void prepared(FileTransferUploadPreparation result);
    // Hands the walk's running sizes, then its result, to the main queue.
    static void handOn(const std::shared_ptr<Preparation>& preparation, const std::weak_ptr<Operation>& weak);
    void uploadFileSendRequest(VexoPb_FileTransferFtpRequest request);
    void uploadNextFile(size_t index);
    void fileTransferAsk(size_t index);
    // Opens the file on the disk queue, then sends its first block.
    void uploadChunks(size_t index);
    void fileOpened(const std::shared_ptr<FileRun>& run, std::optional<uint64_t> size, int fd);
    // Reads the block on the disk queue, then sends it.
    void sendBlock(const std::shared_ptr<FileRun>& run, int64_t blockId, double firstTry);
    void sendReadBlock(const std::shared_ptr<FileRun>& run, int64_t blockId, double firstTry, uint64_t offset,
                       std::string data);
    void blockConfirmed(const std::shared_ptr<FileRun>& run, int64_t blockId, uint64_t length);
    void completeChain(const std::shared_ptr<FileRun>& run);
    void taskSucceeded();
    // The failure that names the files left out for their names.
    static Error refusedNames(const std::vector<std::string>& refused, const std::vector<std::string>& notText);
    // A failure of the current file: reported as "addFile-catch" with the file's code.
    void fileFailed(const std::shared_ptr<FileRun>& run, const Error& error);
    void fail(const Error& error);
    // After a pause or cancel the steps still under way report their cancellation once, then stop.
    [[nodiscard]] bool isOver() const { return ended_; }

    std::string uploadTargetPath_ = FileTransferRequests::kDefaultTargetPath;
    bool ended_ = false;
    std::shared_ptr<DispatchQueue> preparationQueue_;
    // Readable forms of the names left out because they are no valid text.
    std::vector<std::string> notText_;
    std::vector<std::string> refused_;
    // Every open, read and close of the task's files.
    std::shared_ptr<FileTransferDiskQueue> disk_;
};
