/*
 * Uploads one task's files to the peer: a walk on a private queue builds the file list, then a
 * chain of requests runs in which an answer starts the next step. The chain is a receive request,
 * then an ask, the blocks and a complete for one file after another, and last a complete for the
 * whole task. Opening, reading and closing go through a disk queue that hands its results back to
 * callbacks. Callbacks hold the operation weakly and ask again whether it is over or cancelled,
 * because either can happen between two steps. Once the receive request is out, errors leave the
 * chain through fail(), which reports once, tells the peer and finishes the operation.
 */
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferUploadOperation.h"

#include "Common/Log/Log.h"
#include "Common/Tools/FileNameText.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDiskQueue.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Proto/FeatureLevels.h"
#include "Proto/PbUtf8.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

// The peer's answer must carry the member paired with the request; anything else fails like a lost request.
const VexoPb_FileTransferFtpResponse* ftpAnswer(const VexoPb_RpcResponse& response,
                                                VexoPb_FileTransferFtpResponse::WhichCase expected) {
    if (!response.has_file_transfer_ftp_response() || response.file_transfer_ftp_response().which_case() != expected)
        return nullptr;
    // Points into `response`, so it is valid only while the caller keeps that response; the
    // observers here use it within their own call.
    return &response.file_transfer_ftp_response();
}

namespace fs = std::filesystem;

// FileTransferFileUntil::getFiles, entry for entry, but one that a cancel stops; the links it did not follow go to
// `leftOut`, named below the chosen folder.
std::vector<fs::path> listFiles(const fs::path& root, const std::function<bool()>& stopped,
                                std::vector<std::string>& leftOut) {
    // Whatever forEachFile returns is dropped: a stopped walk also gives back the files gathered
    // so far, so the caller has to ask `stopped` before it takes the list as whole.
    std::vector<fs::path> files;
    (void)FileTransferFileUntil::forEachFile(
        root,
        [&](const fs::path& file) {
            files.push_back(file);
            return !stopped();
        },
        [&](const fs::path& link) {
            // The folder's own name goes in front: for root /a/photos, a link at /a/photos/x/l is
            // listed as photos/x/l.
            leftOut.push_back((root.filename() / link.lexically_relative(root)).generic_string());
            return !stopped();
        });
    return files;
}

// What the main queue gives the walk: copies, so that the walk touches nothing of the operation.
struct PreparationInput {
    fs::path root;
    int64_t transferIndex = 0;
    std::string transferUrl;
    // Non-zero when the total is already known; the walk then counts nothing and reports no
    // running sizes.
    uint64_t groupTotalBytes = 0;
    // When set, these replace the files the walk found, even if the list is empty.
    std::optional<std::vector<std::string>> storedUrls;
    FeatureLevels peer;
    int32_t taskId = 0;
    std::string targetPath;
    ConflictChoice choice{};
    std::string uniqueId;
};

} // namespace

// The prepared task: its list, sizes, details and announcement, made off the main queue.
struct FileTransferUploadPreparation {
    // False when a cancel stopped the walk.
    bool complete = false;
    // Empty when a single file was chosen rather than a folder; prepared() picks its message by
    // that.
    std::string folderName;
    uint64_t totalBytes = 0;
    std::vector<FileTransferOperationFileInfo> files;
    // Links of the folder that were not followed.
    std::vector<std::string> leftOut;
    // Files whose names are no valid text, left out of the task: the device's messages carry names as UTF-8.
    std::vector<std::string> notText;
    // Files whose names hold a character the device's file system refuses, left out too: each as “name” (chars).
    std::vector<std::string> refused;
    // Whether every refused name holds a backslash and no other refused character.
    bool refusedForBackslashOnly = true;
    // Stays null when a cancel ends the walk early; `complete` is false then and prepared()
    // returns before using it.
    std::shared_ptr<FileTransferTaskInfoModel> taskInfo;
    VexoPb_FileTransferFtpRequest request;
};

// What the walk hands the main queue: the running sums it counted, then the prepared task.
class FileTransferUploadOperation::Preparation {
public:
    struct Turn {
        std::vector<uint64_t> sums;
        // Only once every sum before it was taken.
        std::optional<FileTransferUploadPreparation> result;
        // Sums are still queued. The turn stays claimed meanwhile, so the taker must post the next
        // one itself: neither add() nor finish() will ask for it.
        bool more = false;
    };
    // True when the main queue has to be asked to take what waits.
    bool add(uint64_t sum) {
        std::lock_guard lock(mutex_);
        sums_.push_back(sum);
        // A sum added while a turn is already on its way needs no turn of its own; the pending
        // one, or a follow-up of it, takes it.
        return claimTurn();
    }
    // Holds the walk while it is a bounded number of sums ahead of the main queue, until the main queue takes
    // them or the walk is stopped.
    void waitForRoom(const std::function<bool()>& stopped) {
        // wait_for gives the lock up while it sleeps, which lets take() in to make room.
        std::unique_lock lock(mutex_);
        // The stop comes without a word to the walk, so it is looked at now and then.
        while (sums_.size() >= kSumsAhead && !stopped())
            taken_.wait_for(lock, std::chrono::milliseconds(50));
    }
    bool finish(FileTransferUploadPreparation result) {
        std::lock_guard lock(mutex_);
        // Stored beside the sums, not behind them in the queue; take() keeps it back until sums_
        // is empty, so the running sizes are delivered before the result.
        result_ = std::move(result);
        return claimTurn();
    }
    // The oldest `count` sums at most; `more` asks the taker to come back for the rest.
    Turn take(size_t count) {
        std::lock_guard lock(mutex_);
        Turn turn;
        // Held to what is there: with 5 sums waiting and a count of 3, this turn gets 3 and sets
        // `more`; the next gets the other 2 and, if finish() has run, the result.
        const auto end = sums_.begin() + std::ptrdiff_t(std::min(count, sums_.size()));
        turn.sums.assign(sums_.begin(), end);
        sums_.erase(sums_.begin(), end);
        turn.more = !sums_.empty();
        // Only an emptied queue gives the turn back. If the flag were cleared while sums remain,
        // add() would post a second turn beside the taker's own follow-up.
        if (!turn.more) {
            turn.result = std::exchange(result_, std::nullopt);
            turnPosted_ = false;
        }
        // Wakes a walk held in waitForRoom(), whose loop looks at the size again, so waking it
        // with too many sums still queued does no harm.
        taken_.notify_all();
        return turn;
    }

private:
    // Two turns' worth, so the walk can go on filling one share while the main queue works through
    // the other.
    static constexpr size_t kSumsAhead = 2 * kRunningSizesPerTurn;

    // exchange returns the old flag: the first caller gets true and must post a turn, later ones
    // get false until take() has emptied the queue. Call it with mutex_ held.
    bool claimTurn() { return !std::exchange(turnPosted_, true); }

    // Guards the sums, the result and the flag, which the walk fills on its own queue and the main
    // queue empties.
    std::mutex mutex_;
    std::condition_variable taken_;
    std::deque<uint64_t> sums_;
    std::optional<FileTransferUploadPreparation> result_;
    // True from the claim of a turn until take() finds no sums left.
    bool turnPosted_ = false;
};

namespace {

// Lists the files, counts their bytes, then builds the entries and the request. `stopped` is asked
// before each file in the last two passes, and an early return leaves `complete` false. Counting
// has to come before the entries, because a file left out there takes its bytes off the total
// again.
FileTransferUploadPreparation prepareOffMain(const PreparationInput& input, const std::function<bool()>& stopped,
                                             const std::function<void(uint64_t)>& runningSize) {
    FileTransferUploadPreparation result;
    result.folderName = FileTransferFileUntil::isDirectory(input.root) ? input.root.filename().string() : "";
    // Walked even when stored urls replace the list below: the skipped links and the counted total
    // come from this walk.
    const std::vector<fs::path> fresh = listFiles(input.root, stopped, result.leftOut);
    if (input.groupTotalBytes != 0) {
        result.totalBytes = input.groupTotalBytes;
    } else {
        for (const auto& path : fresh) {
            if (stopped())
                return result;
            // The sum is cumulative: files of 10, 20 and 5 bytes report 10, 30 and 35. A file
            // whose size cannot be read counts as 0.
            result.totalBytes += FileTransferFileUntil::getFileDetailInfo(path).size.value_or(0);
            runningSize(result.totalBytes);
        }
    }
    std::vector<fs::path> paths;
    if (input.storedUrls) {
        for (const auto& url : *input.storedUrls)
            paths.push_back(FileTransferFileUntil::localPath(url));
    } else {
        paths = fresh;
    }
    result.files.reserve(paths.size());
    // The device separates folders with a backslash: a name holding one would be written as another path there,
    // or climb out of the target folder (..\x). Nor does its file system hold a line break, another control
    // character or any of : * ? " < > |.
    const auto refuse = [&result](const std::string& name) {
        // The flag can only go from true to false: one name whose refused characters are anything
        // but a single backslash clears it for the whole task.
        const std::string characters = FileNameText::refusedCharacters(name);
        result.refusedForBackslashOnly = result.refusedForBackslashOnly && characters == "\\";
        result.refused.push_back("\u201c" + FileNameText::displayName(name) + "\u201d (" + characters + ")");
    };
    // The folder's name goes out with the request, so a name that cannot be sent leaves nothing to
    // send: the paths are cleared, the loop below does not run and prepared() finds an empty list.
    const bool folderIsText = PbUtf8::isValid(result.folderName);
    if (!folderIsText) {
        result.notText.push_back(FileNameText::displayName(result.folderName));
        paths.clear();
    } else if (FileNameText::holdsCharacterDeviceRefuses(result.folderName)) {
        refuse(result.folderName);
        paths.clear();
    }
    for (const auto& path : paths) {
        if (stopped())
            return result;
        std::string relative = FileTransferFileUntil::relativePath(path, result.folderName);
        const auto detail = FileTransferFileUntil::getFileDetailInfo(path);
        const bool isText = PbUtf8::isValid(relative);
        // The refused characters are looked for only in valid text, since `||` stops at a name
        // that is not. A file left out takes its bytes off a total counted here, never below 0:
        // 100 counted less 30 leaves 70.
        if (!isText || FileNameText::holdsCharacterDeviceRefuses(relative)) {
            if (isText)
                refuse(relative);
            else
                result.notText.push_back(FileNameText::displayName(relative));
            // The bytes it would have moved are not waited for.
            if (input.groupTotalBytes == 0)
                result.totalBytes -= std::min(result.totalBytes, detail.size.value_or(0));
            continue;
        }
        FileTransferOperationFileInfo file;
        file.url = FileTransferFileUntil::fileURL(path);
        file.fileInfo.set_rel_path(std::move(relative));
        file.fileInfo.set_size(detail.size.value_or(0));
        // Before 1970 has no place in an unsigned count of seconds.
        const double modified = detail.modificationTime.value_or(0);
        // The fraction is cut off, so 12.9 is sent as 12; 0 also stands for a time that could not
        // be read.
        file.fileInfo.set_modified_time(modified > 0 ? static_cast<uint64_t>(modified) : 0);
        // The place in this list becomes the file's number in later requests, as index + 1. The
        // receive request is built from the same list, so both sides count alike and skipped files
        // leave no gap.
        result.files.push_back(std::move(file));
    }
    std::vector<VexoPb_FileInfo> infos;
    infos.reserve(result.files.size());
    for (const auto& file : result.files)
        infos.push_back(file.fileInfo);
    result.request = FileTransferRequests::receiveRequest(input.taskId, input.targetPath, infos, input.choice,
                                                          result.folderName, input.uniqueId, input.peer);
    result.taskInfo = std::make_shared<FileTransferTaskInfoModel>();
    result.taskInfo->transferIndex = input.transferIndex;
    result.taskInfo->url = input.transferUrl;
    // A copy, because prepared() later moves result.files into the operation while the delegate's
    // model still needs its own list.
    result.taskInfo->files = result.files;
    result.taskInfo->totalBytes = result.totalBytes;
    result.taskInfo->floderName = result.folderName;
    // Asked once more at the end, so a cancel that came after the last file's check still marks
    // the result as incomplete.
    result.complete = !stopped();
    return result;
}

} // namespace

// The state of one file's blocks. Its file is opened, read and closed on the disk queue only.
struct FileTransferUploadOperation::FileRun {
    // Callbacks share the run, so a file not closed before is closed when the last of them lets
    // go.
    ~FileRun() { close(); }
    void close() {
        // Moving the handle into the job leaves the member empty, so a second call does nothing;
        // completion, failure and the destructor can each call close() without regard to the
        // others.
        if (handle && disk)
            disk->run([handle = std::move(handle)] { handle->reset(); });
        handle.reset();
    }
    // Place in `files`; requests carry it as index + 1.
    size_t index = 0;
    std::filesystem::path path;
    std::shared_ptr<FileTransferDiskQueue> disk;
    std::shared_ptr<FileTransferFileHandle> handle;
    FileTransferRequests::UploadBlocks blocks;
    // The first block not yet handed to a read. Retrying an earlier block does not move it.
    int64_t nextBlock = 0;
    // Confirms received so far; in speedy mode the file is done when this reaches blocks.count.
    int64_t confirmed = 0;
    // Blocks the file channel accepted and the peer has not confirmed; used in speedy mode only.
    int inFlight = 0;
    // Set once when the file is opened, so a change of mode takes effect with the next file and
    // never between two blocks.
    bool speedy = false;
    // The pacing step found the window of unconfirmed blocks full: the next confirm sends on.
    bool waitingForRoom = false;
    // Set by fileFailed(); reads, confirms and timers of this run that come in later see it and
    // return.
    bool failed = false;
};

FileTransferUploadOperation::FileTransferUploadOperation(FileTransferGrouInfo info)
    : FileTransferOperation(std::move(info)) {
    // From here on groupInfo_ is read, not `info`, which was moved into the base class.
    operationType_ = FileTransferType::upload;
    if (groupInfo_.uploadTargetPath)
        uploadTargetPath_ = *groupInfo_.uploadTargetPath;
    conflictStrategy = groupInfo_.conflictStrategy.value_or(FileTransferFileConflictHandle::none);
}

void FileTransferUploadOperation::startTransfer() {
    // A run that starts again needs this cleared, or fail() would return at once and its failure
    // would go unreported.
    ended_ = false;
    std::weak_ptr<Operation> weak = weak_from_this();
    DispatchQueue::main().async([weak] {
        auto self = std::static_pointer_cast<FileTransferUploadOperation>(weak.lock());
        if (!self)
            return;
        // A cancel given before this turn of the main queue ends the operation here, before a walk
        // is started or a request built.
        if (self->isSetFinish() || self->isCancelled()) {
            self->safeFinishOperation(false, "");
            return;
        }
        Log::info("文件传输log, - STATE: 上传_startOperation -- INFO: - index = " + std::to_string(self->taskId()));
        self->prepare();
    });
}

// Copies all the walk needs, starts it on the preparation queue and returns at once; the outcome
// reaches prepared() by way of handOn().
void FileTransferUploadOperation::prepare() {
    PreparationInput input;
    input.root = FileTransferFileUntil::localPath(transferUrl());
    input.transferIndex = transferIndex();
    input.transferUrl = transferUrl();
    input.groupTotalBytes = groupInfo_.totalBytes;
    if (groupInfo_.fileInfos) {
        input.storedUrls.emplace();
        for (const auto& stored : *groupInfo_.fileInfos)
            input.storedUrls->push_back(stored.url);
    }
    auto target = liveDelegate();
    // With no live delegate to ask, the lower level is used.
    input.peer.fileTransferFtp = target && target->isSupportListCompress() ? 2 : 1;
    input.taskId = taskId();
    input.targetPath = uploadTargetPath_;
    input.choice = conflictChoice(conflictStrategy);
    input.uniqueId = groupInfo_.uuidString;
    // Made on first use and kept, because prepared() queues its reports on the same queue.
    if (!preparationQueue_)
        preparationQueue_ = std::make_shared<DispatchQueue>("com.vexo.fileTransfer.op.upload");
    // The walk keeps the operation until it ends, and stops once the operation is cancelled.
    auto self = std::static_pointer_cast<FileTransferUploadOperation>(shared_from_this());
    // `self` is held strongly, so the walk can ask isCancelled() until its end. The turns it posts
    // get only a weak reference and do not prolong the operation's life.
    preparationQueue_->async([self = std::move(self), input = std::move(input)]() mutable {
        auto preparation = std::make_shared<Preparation>();
        std::weak_ptr<Operation> weak = self;
        auto result = prepareOffMain(
            input, [&self] { return self->isCancelled(); },
            [&](uint64_t sum) {
                // The sum is added and its turn posted before the walk may wait; the other way
                // round, a waiting walk could have no turn coming to make room.
                if (preparation->add(sum))
                    handOn(preparation, weak);
                preparation->waitForRoom([&self] { return self->isCancelled(); });
            });
        // If a turn is still pending, that one or its follow-up brings the result and nothing is
        // posted here.
        if (preparation->finish(std::move(result)))
            handOn(preparation, weak);
        // Gives the walk's reference up on the main queue, so that if it is the last one, the
        // operation is destroyed there and not on the preparation queue.
        DispatchQueue::main().async([self = std::move(self)] {});
    });
}

void FileTransferUploadOperation::handOn(const std::shared_ptr<Preparation>& preparation,
                                         const std::weak_ptr<Operation>& weak) {
    DispatchQueue::main().async([preparation, weak] {
        auto op = std::static_pointer_cast<FileTransferUploadOperation>(weak.lock());
        // The sums are taken below even when no delegate is left: the walk may be held in
        // waitForRoom() and goes on only once they are gone.
        auto target = op ? op->liveDelegate() : nullptr;
        // A bounded share per turn of the main queue; the rest, and then the result, follow on later turns.
        auto turn = preparation->take(kRunningSizesPerTurn);
        // `target` is non-null only if `op` is, so op can be used without a check of its own.
        for (const uint64_t running : turn.sums)
            if (target)
                target->transferSizeIndicator(op->transferIndex(), running);
        // Posting a new turn instead of looping lets other work of the main queue run between two
        // shares. A result whose operation is gone is dropped.
        if (turn.more)
            handOn(preparation, weak);
        else if (turn.result && op)
            op->prepared(std::move(*turn.result));
    });
}

void FileTransferUploadOperation::prepared(FileTransferUploadPreparation result) {
    // The operation may have ended or been cancelled since the walk finished, and a list cut short
    // must not be announced as the whole task.
    if (isOver() || isSetFinish() || isCancelled() || !result.complete)
        return;
    // Stops only when no file is left to send. If some remain, the task goes on and
    // taskSucceeded() names the refused ones at the end. An empty folder with nothing left out
    // passes both checks and is still announced.
    if (result.files.empty() && !result.refused.empty()) {
        ended_ = true;
        Log::info("文件传输上传log - 名称含设备不收的字符, 无可发送 index = " + std::to_string(transferIndex()));
        // An empty folderName means a single file. If a backslash is the only thing against it,
        // the error goes without a list of names; a folder or a mix of reasons gets the list.
        if (result.folderName.empty() && result.refusedForBackslashOnly && result.notText.empty())
            reportFailure(Error("uploadName-NotAllowed", kNameNotAllowed));
        else
            reportFailure(refusedNames(result.refused, result.notText));
        safeFinishOperation(false, "prepared.name");
        return;
    }
    // Refused names were dealt with above, so names that are not valid text are the only reason
    // left here.
    if (result.files.empty() && !result.notText.empty()) {
        ended_ = true;
        Log::info("文件传输上传log - 名称非UTF-8, 无可发送 index = " + std::to_string(transferIndex()));
        reportFailure(Error("uploadName-NotText", kNameNotText, FileTransferFileUntil::leftOutNames(result.notText)));
        safeFinishOperation(false, "prepared.notText");
        return;
    }
    notText_ = std::move(result.notText);
    refused_ = std::move(result.refused);
    folderName = std::move(result.folderName);
    totalBytes = result.totalBytes;
    // Starts from the count the group brings along; blocks confirmed in this run are added on top.
    transferredBytes = groupInfo_.transferedBytes;
    files = std::move(result.files);
    leftOut = std::move(result.leftOut);
    taskInfo_ = std::move(result.taskInfo);
    transferStartTime = Clock::current().wallTime();
    // The window copies the task's whole list on the caller's thread before it moves the reports to its own, so
    // they are made from the operation's queue, behind the running sizes.
    auto self = std::static_pointer_cast<FileTransferUploadOperation>(shared_from_this());
    // The receive request is passed on only after both reports were made, so the delegate has the
    // file list before the progress of a file can reach it.
    preparationQueue_->async([self = std::move(self), info = taskInfo_, request = std::move(result.request)]() mutable {
        if (auto target = self->liveDelegate()) {
            (void)target->updateTaskTotalBytes(info);
            target->updateTaskFileInfos(info);
            // The window may have closed meanwhile; its model, with everything it holds, goes where it lived.
            DispatchQueue::main().async([target = std::move(target)] {});
        }
        // Asked again, because the operation may have been cancelled while the reports were being
        // made.
        DispatchQueue::main().async([self = std::move(self), request = std::move(request)]() mutable {
            if (!self->isOver() && !self->isCancelled())
                self->uploadFileSendRequest(std::move(request));
        });
    });
}

void FileTransferUploadOperation::uploadFileSendRequest(VexoPb_FileTransferFtpRequest request) {
    std::weak_ptr<Operation> weak = weak_from_this();
    sendRequest(std::move(request)).observe([weak](const Promise<VexoPb_RpcResponse>::Result& result) {
        auto self = std::static_pointer_cast<FileTransferUploadOperation>(weak.lock());
        if (!self || self->isOver())
            return;
        // Index 0 holds the response. An error and an answer of the wrong kind both become null
        // and fail as kRequestFailed, while a refusal by the peer keeps the peer's own code.
        const auto* answer = result.index() == 0
                                 ? ftpAnswer(std::get<0>(result), VexoPb_FileTransferFtpResponse::kReceiveResponse)
                                 : nullptr;
        if (!answer) {
            self->fail(Error("uploadReq-PbError", kRequestFailed));
            return;
        }
        if (answer->receive_response().err() != vexo_pb::FT_SUCCEEDED) {
            self->fail(Error("uploadReq-PbError", answer->receive_response().err()));
            return;
        }
        Log::info("文件传输上传log - 收到上传回复, index = " + std::to_string(self->transferIndex()));
        self->uploadNextFile(0);
    });
}

// One step of the file loop: completeChain() calls it with the following index. Three files give
// calls with 0, 1, 2 and 3, the last of which ends the task.
void FileTransferUploadOperation::uploadNextFile(size_t index) {
    if (isOver())
        return;
    // Stands before the cancel check, so a cancel that comes after the last file's complete still
    // ends in success. An empty list succeeds at index 0.
    if (index >= files.size()) {
        taskSucceeded();
        return;
    }
    if (isCancelled()) {
        fail(Error("addFile-isCancelled", cancelCode()));
        return;
    }
    fileTransferAsk(index);
}

void FileTransferUploadOperation::fileTransferAsk(size_t index) {
    if (isCancelled()) {
        fail(Error("addFile-catch", kInterrupted));
        return;
    }
    currentTransferFileIndex = int64_t(index);
    const auto& info = files[index].fileInfo;
    std::weak_ptr<Operation> weak = weak_from_this();
    // File numbers in requests start at 1: the file at index 0 is asked for as 1.
    sendRequest(FileTransferRequests::ask(taskId(), int32_t(index + 1), info.modified_time(), info.size()))
        .observe([weak, index](const Promise<VexoPb_RpcResponse>::Result& result) {
            auto self = std::static_pointer_cast<FileTransferUploadOperation>(weak.lock());
            if (!self || self->isOver())
                return;
            const auto* answer = result.index() == 0
                                     ? ftpAnswer(std::get<0>(result), VexoPb_FileTransferFtpResponse::kFileConfirm)
                                     : nullptr;
            if (!answer) {
                self->fail(Error("addFile-catch", kRequestFailed));
                return;
            }
            const auto& confirm = answer->file_confirm();
            if (confirm.err() != vexo_pb::FT_SUCCEEDED) {
                self->fail(Error("addFile-catch", confirm.err()));
                return;
            }
            // The peer says where the file goes on; fileOpened() cuts the remaining blocks from
            // this offset.
            self->currentTransferFileOffset = confirm.resume_point();
            if (auto target = self->liveDelegate())
                target->transferFileProgressDetail(
                    self->transferIndex(), self->files[index], std::nullopt,
                    FileTransferGroupFileStatus::of(FileTransferGroupFileStatus::Kind::unowned));
            self->uploadChunks(index);
        });
}

void FileTransferUploadOperation::uploadChunks(size_t index) {
    // Each file gets a run of its own, so a late callback of an earlier file sees that file's
    // flags and counters and not these.
    auto run = std::make_shared<FileRun>();
    run->index = index;
    if (isCancelled()) {
        fileFailed(run, Error("uploadChunks-Cancel", cancelCode()));
        return;
    }
    if (!disk_)
        disk_ = std::make_shared<FileTransferDiskQueue>("com.vexo.transfer.uploadChunks");
    // Set before the file is opened, because close() needs the queue to close the handle on.
    run->disk = disk_;
    run->path = FileTransferFileUntil::localPath(files[index].url);
    struct Opened {
        std::optional<uint64_t> size;
        int fd = -1;
    };
    std::weak_ptr<Operation> weak = weak_from_this();
    disk_->run<Opened>(
        [path = run->path] {
            Opened opened;
            opened.size = FileTransferFileUntil::getFileDetailInfo(path).size;
            // A failed open is not handled here: the descriptor stays negative and fileOpened()
            // reports it. O_CLOEXEC keeps the descriptor from passing to programs the process may
            // start.
            opened.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            return opened;
        },
        [weak, run, disk = disk_](Opened opened) {
            auto self = std::static_pointer_cast<FileTransferUploadOperation>(weak.lock());
            if (!self || self->isOver()) {
                // fileOpened() will not run, so nothing owns the descriptor yet and it would leak
                // if it were not closed here. `disk` is captured by itself because the operation
                // may be gone.
                if (opened.fd >= 0)
                    disk->run([fd = opened.fd] { ::close(fd); });
                return;
            }
            self->fileOpened(run, opened.size, opened.fd);
        });
}

void FileTransferUploadOperation::fileOpened(const std::shared_ptr<FileRun>& run, std::optional<uint64_t> size,
                                             int fd) {
    // Owned at once, so that every way out below closes it on the disk queue.
    if (fd >= 0)
        run->handle = std::make_shared<FileTransferFileHandle>(fd);
    const size_t index = run->index;
    if (isCancelled()) {
        fileFailed(run, Error("uploadChunks-Cancel", cancelCode()));
        return;
    }
    const std::filesystem::path& path = run->path;
    // A size that could not be read counts as 0. No blocks come back for an offset out of range,
    // and as this is asked before the handle, that error wins when both are wrong.
    const auto blocks = FileTransferRequests::uploadBlocks(size.value_or(0), currentTransferFileOffset);
    if (!blocks) {
        Log::error("文件传输 上传偏移超出范围");
        fileFailed(run, Error("file Size Error", -1));
        return;
    }
    run->blocks = *blocks;
    // The file could not be opened. That fails the whole task and not just this file, since
    // fileFailed() goes on to fail().
    if (!run->handle) {
        if (auto target = liveDelegate())
            target->transferFileProgressDetail(
                transferIndex(), files[index], files[index].url,
                FileTransferGroupFileStatus::of(FileTransferGroupFileStatus::Kind::failed));
        // The row names the file: in a folder of thousands, "failed" alone leaves the user to guess.
        fileFailed(run, Error("UploadCancel-uploadChunks", kUnreadableFile,
                              files[index].fileInfo.rel_path().empty() ? path.filename().string()
                                                                       : files[index].fileInfo.rel_path()));
        return;
    }
    run->speedy = isSpeedyMode();
    // Both modes start with one block. Later ones are sent from blockConfirmed() or, in speedy
    // mode, also from the timer in sendReadBlock().
    sendBlock(run, 0, Clock::current().now());
}

// Reads one block on the disk queue and passes it to sendReadBlock(). `firstTry` is the time of
// the block's first attempt; a retry passes the same value on, so the time limit covers all
// attempts together.
void FileTransferUploadOperation::sendBlock(const std::shared_ptr<FileRun>& run, int64_t blockId, double firstTry) {
    if (isOver() || run->failed)
        return;
    if (isCancelled()) {
        fileFailed(run, Error("UploadCancel-nextChunks", cancelCode()));
        return;
    }
    const auto [offset, length] = run->blocks.range(blockId);
    // Moved on before the read: the speedy pacing reads the next block from here.
    if (blockId == run->nextBlock)
        run->nextBlock = blockId + 1;
    std::weak_ptr<Operation> weak = weak_from_this();
    disk_->run<std::optional<std::string>>(
        [path = run->path, handle = run->handle, offset, length]() -> std::optional<std::string> {
            std::error_code missing;
            // An open descriptor goes on reading a file that was deleted, so the path is checked
            // for every block and a vanished file stops the upload.
            if (!std::filesystem::exists(path, missing))
                return std::nullopt;
            std::string data(length, '\0');
            size_t got = 0;
            // pread may give less than asked, so it is repeated: if the first call brings 60 of
            // 100 bytes, the next asks for 40 from offset + 60.
            while (got < length) {
                // pread takes its position as an argument and leaves the descriptor's own alone,
                // so blocks and retries can share one handle in any order.
                const ssize_t n = ::pread(handle->get(), data.data() + got, length - got, off_t(offset + got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += size_t(n);
            }
            data.resize(got);
            return data;
        },
        [weak, run, blockId, firstTry, offset](std::optional<std::string> data) {
            auto self = std::static_pointer_cast<FileTransferUploadOperation>(weak.lock());
            // The read took time, and another block of the same run may have failed meanwhile.
            if (!self || self->isOver() || run->failed)
                return;
            if (self->isCancelled()) {
                self->fileFailed(run, Error("UploadCancel-nextChunks", self->cancelCode()));
                return;
            }
            if (!data) {
                self->fileFailed(run, Error("UploadCancel-readChunk", -2202));
                return;
            }
            self->sendReadBlock(run, blockId, firstTry, offset, std::move(*data));
        });
}

void FileTransferUploadOperation::sendReadBlock(const std::shared_ptr<FileRun>& run, int64_t blockId, double firstTry,
                                                uint64_t offset, std::string data) {
    // Taken before `data` is moved into the request; blockConfirmed() adds it to the transferred
    // bytes.
    const uint64_t sentLength = data.size();
    std::weak_ptr<Operation> weak = weak_from_this();
    // Locks the operation anew at each use, so the callbacks below do not keep it alive while they
    // wait.
    auto self = [weak] { return std::static_pointer_cast<FileTransferUploadOperation>(weak.lock()); };
    // A refused send is no request: its withdrawn wait must not count as an answer.
    auto refused = std::make_shared<bool>(false);
    std::function<void(int)> channelResult;
    // Outside speedy mode the block goes over the control channel with no channelResult, and the
    // next one waits for its confirm.
    std::optional<SentProtoBufMessageChannel> channel = SentProtoBufMessageChannel::control;
    if (run->speedy) {
        channel = SentProtoBufMessageChannel::file;
        // Called on this queue while the block is being sent.
        channelResult = [self, run, blockId, firstTry, refused](int code) {
            if (code == 0) {
                // The pause before the next block runs from the channel's acceptance, not from a later turn of
                // the queue.
                ++run->inFlight;
                // Each accepted block starts one timer that sends the next, so the file keeps
                // moving without waiting for confirms.
                DispatchQueue::main().asyncAfter(kChunkInterval, [self, run] {
                    auto next = self();
                    // Once nextBlock reaches the count, the last block has been handed on and only
                    // confirms are awaited.
                    if (!next || next->isOver() || run->failed || run->nextBlock >= run->blocks.count)
                        return;
                    // At the limit no further block is sent and so no new timer starts. The flag
                    // tells blockConfirmed() to take the sending up again; without it the
                    // remaining blocks would stay unsent.
                    if (run->inFlight >= kMaxUnconfirmedBlocks) {
                        run->waitingForRoom = true;
                        return;
                    }
                    next->sendBlock(run, run->nextBlock, Clock::current().now());
                });
                return;
            }
            *refused = true;
            // Failing or retrying is left until the send has returned.
            DispatchQueue::main().async([self, run, blockId, firstTry] {
                auto op = self();
                if (!op || op->isOver() || run->failed)
                    return;
                Log::debug("文件传输 通道不可用, 重试" + std::to_string(blockId));
                if (Clock::current().now() - firstTry >= kFileChannelTimeout) {
                    op->fileFailed(run, Error("fileBlock-PbError", kRequestFailed));
                    return;
                }
                // nextBlock has already moved past this block, so the retry names it by id;
                // nothing else would send it again. Its data was moved into the refused request
                // and is read from disk anew.
                DispatchQueue::main().asyncAfter(kChunkRetryInterval, [self, run, blockId, firstTry] {
                    if (auto again = self())
                        again->sendBlock(run, blockId, firstTry);
                });
            });
        };
    }
    currentTransferFileOffset = offset;
    // Blocks are numbered from 0, unlike files, which are numbered from 1.
    sendRequest(FileTransferRequests::block(taskId(), int32_t(run->index + 1), int32_t(blockId), std::move(data)),
                channel, std::move(channelResult))
        .observe([self, run, blockId, sentLength, refused](const Promise<VexoPb_RpcResponse>::Result& result) {
            auto op = self();
            if (!op || *refused || op->isOver() || run->failed)
                return;
            // A cancel wins over a confirm that has just come in: the block's bytes are not
            // counted and no other block is sent.
            if (op->isCancelled()) {
                op->fileFailed(run, Error("UploadCancel-nextChunks", op->cancelCode()));
                return;
            }
            const auto* answer = result.index() == 0
                                     ? ftpAnswer(std::get<0>(result), VexoPb_FileTransferFtpResponse::kBlockConfirm)
                                     : nullptr;
            if (!answer) {
                op->fileFailed(run, Error("fileBlock-PbError", kRequestFailed));
                return;
            }
            if (answer->block_confirm().err() != vexo_pb::FT_SUCCEEDED) {
                op->fileFailed(run, Error("fileBlock-PbError", answer->block_confirm().err()));
                return;
            }
            op->blockConfirmed(run, blockId, sentLength);
        });
}

void FileTransferUploadOperation::blockConfirmed(const std::shared_ptr<FileRun>& run, int64_t blockId,
                                                 uint64_t length) {
    // Counted on the confirm and not on sending, so progress shows what the peer acknowledged and
    // a refused or retried send is not counted twice.
    transferredBytes += length;
    ++run->confirmed;
    updateProgress();
    const auto& file = files[run->index];
    auto target = liveDelegate();
    // Reports the start of the confirmed block, not its end. Speedy confirms can come out of
    // order, so this value can also step back.
    if (target)
        target->transferFileProgressDetail(transferIndex(), file, file.url,
                                           FileTransferGroupFileStatus::transferring(run->blocks.range(blockId).first));
    if (run->speedy) {
        // Gives the place in the window back before a waiting sender is resumed below.
        --run->inFlight;
        // A file is done when every one of its confirms is in, whatever order they came in.
        if (run->confirmed == run->blocks.count) {
            if (target)
                target->transferFileProgressDetail(
                    transferIndex(), file, file.url,
                    FileTransferGroupFileStatus::of(FileTransferGroupFileStatus::Kind::completed));
            run->close();
            completeChain(run);
        } else if (run->waitingForRoom && run->nextBlock < run->blocks.count) {
            // Cleared before sending, so that the next confirm does not start a second chain of
            // timers beside this one.
            run->waitingForRoom = false;
            sendBlock(run, run->nextBlock, Clock::current().now());
        }
        return;
    }
    // Only one block is under way in this mode, so the last block's confirm means that all before
    // it are in: with 4 blocks, id 3 ends the file.
    if (blockId + 1 >= run->blocks.count) {
        if (target)
            target->transferFileProgressDetail(
                transferIndex(), file, file.url,
                FileTransferGroupFileStatus::of(FileTransferGroupFileStatus::Kind::completed));
        run->close();
        completeChain(run);
        return;
    }
    sendBlock(run, blockId + 1, Clock::current().now());
}

void FileTransferUploadOperation::completeChain(const std::shared_ptr<FileRun>& run) {
    std::weak_ptr<Operation> weak = weak_from_this();
    // Copied out so that the callback need not hold the run, which can go as soon as its other
    // users are done.
    const size_t index = run->index;
    // The next file starts only after this request has been answered or has failed, which keeps
    // the files one after another. A failure is logged and does not stop the task.
    sendRequest(FileTransferRequests::complete(taskId(), int32_t(index + 1), vexo_pb::FT_SUCCEEDED))
        .observe([weak, index](const Promise<VexoPb_RpcResponse>::Result& result) {
            if (result.index() == 1)
                Log::info("文件传输上传log - 单个文件传输完成，请求Complete接口失败, error = " +
                          std::get<1>(result).description() + "。");
            else if (const auto* answer = ftpAnswer(std::get<0>(result), VexoPb_FileTransferFtpResponse::kResult);
                     answer && answer->result().file_error() != vexo_pb::FT_SUCCEEDED)
                Log::info("文件传输上传log - 单个文件传输完成，请求Complete接口失败。");
            if (auto self = std::static_pointer_cast<FileTransferUploadOperation>(weak.lock()))
                self->uploadNextFile(index + 1);
        });
}

Error FileTransferUploadOperation::refusedNames(const std::vector<std::string>& refused,
                                                const std::vector<std::string>& notText) {
    // Refused names come first; names that are not valid text follow on a new line of the same
    // error.
    std::string names = FileTransferFileUntil::leftOutNames(refused);
    if (!notText.empty())
        names += "\n" + FileTransferFileUntil::leftOutNames(notText);
    return Error("uploadName-Refused", kNameRefused, names);
}

void FileTransferUploadOperation::taskSucceeded() {
    // Set before the outcome is reported, so that a late call of fail() returns at once and cannot
    // report a second one.
    ended_ = true;
    Log::info("文件传输上传log - url = " + transferUrl() + " 的传输任务已经完成。");
    // Everything that could be sent arrived; the row names what could not, and why.
    if (!refused_.empty())
        reportFailure(refusedNames(refused_, notText_));
    else if (!notText_.empty())
        reportFailure(Error("uploadName-NotText", kNameNotText, FileTransferFileUntil::leftOutNames(notText_)));
    else if (auto target = liveDelegate())
        target->transferCompleted(transferIndex(), transferUrl(), operationInfo());
    // Copied because the operation is finished below without waiting for the answer and may be
    // gone when it comes.
    const int64_t index = transferIndex();
    sendRequest(FileTransferRequests::complete(taskId(), FileTransferRequests::kWholeTask, vexo_pb::FT_SUCCEEDED))
        .observe([index](const Promise<VexoPb_RpcResponse>::Result& result) {
            if (result.index() == 1)
                Log::info("文件传输上传log - index = " + std::to_string(index) +
                          "传输任务完成，请求Complete接口失败, error = " + std::get<1>(result).description() + "。");
        });
    // Finishes as a success even if left-out names were just reported as a failure: all files that
    // could be sent were confirmed.
    safeFinishOperation(true, "startTransfer.success");
}

void FileTransferUploadOperation::fileFailed(const std::shared_ptr<FileRun>& run, const Error& error) {
    // Marked before the file is closed, so that callbacks still under way for other blocks return
    // instead of sending on.
    run->failed = true;
    run->close();
    // The error gets a common domain, and the earlier one, such as UploadCancel-readChunk, becomes
    // its text and still tells the step that failed. An unreadable file keeps its description,
    // which names the file.
    fail(Error("addFile-catch", error.code(), error.code() == kUnreadableFile ? error.description() : error.domain()));
}

// A positive code is sent to the peer as it is. Others become FT_IO_ERROR: a block whose file has
// vanished carries -2202 and goes out as that.
void FileTransferUploadOperation::fail(const Error& error) {
    // Several callbacks can fail one after another; only the first gets past this line, so there
    // is one report, one message to the peer and one finish.
    if (ended_)
        return;
    ended_ = true;
    Log::info("文件传输上传log - transferIndex = " + std::to_string(transferIndex()) +
              "任务失败, err = " + error.domain() + " " + std::to_string(error.code()));
    reportFailure(error);
    // The peer hears that the run ended: with its own refusal, or as a local failure.
    taskCompleteRequest(error.code() > 0 ? static_cast<vexo_pb::FileTransferError>(error.code())
                                         : vexo_pb::FT_IO_ERROR);
    safeFinishOperation(false, "startTransfer.catch");
}
