/*
 * Receives one download task: it requests the task, takes the file list from the answer, then
 * serves the peer's ask, block and complete requests, writing each file under a temporary name and
 * renaming it at the end. Requests wait in waiting_ and are taken one at a time, with busy_
 * holding the rest back while a step waits for disk_. Disk work runs on copied values and the
 * shared diskFile_, and its answer returns on the main queue, where diskAnswered() is asked before
 * the task's state changes. A step that succeeds ends in stepDone(), a failed one in fail(), and
 * finish() decides whether partial files are to be removed.
 */
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDownloadOperation.h"

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDiskQueue.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Proto/FeatureLevels.h"
#include "Proto/FileTransferAnswers.h"
#include "Proto/FileTransferRequests.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// deleteTransferFile() compares the last failure with this code to decide what stays on disk. The
// calls that report a full disk write the same number out, so they must change together.
constexpr int kNoSpace = -2201;

// A link counts as existing even when its target is gone, since it holds the name all the same. An
// error of any kind reads as absent.
bool existsAt(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Resolves links in the item's parent but not in the item itself, so a link lying in the folder is
// judged by where it lies. A path that cannot be resolved counts as outside.
bool isInside(const fs::path& item, const fs::path& folder) {
    std::error_code error;
    const auto base = fs::weakly_canonical(folder, error);
    if (error || base.empty())
        return false;
    const auto parent = fs::weakly_canonical(item.parent_path(), error);
    if (error)
        return false;
    // Compares whole path components, so /docs2/f is not inside /docs. For /docs/a/f the base (/,
    // docs) is used up while the parent (/, docs, a) still matches, which means inside. The form
    // with both ends also stops when the parent is the shorter one.
    auto [end, _] = std::mismatch(base.begin(), base.end(), parent.begin(), parent.end());
    return end == base.end();
}

// Errors that mean the place refuses writes; they reach the user as kFolderNotWritable instead of
// a general failure.
bool notWritable(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The disk is full, or this user's share of it is.
bool noSpace(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// How a block's write ended.
enum class Written { kept, noFile, noSpace, full, failed };

// Where the current file is received, as the disk queue found or made it.
struct Opened {
    // Stays false on every early return, so a result counts as success only where the open
    // succeeded.
    bool ok = false;
    // A positive errno, or 0 when the failure has none to report; noSpace() and notWritable() then
    // both say no and the general code is used.
    int error = 0;
    fs::path folderPath;
    std::string tempName;
    std::string finalName;
};

// Asking for the mutable ftp response also selects it as the answer's kind. fill runs before the
// return, so callers may capture their locals by reference.
VexoPb_RpcResponse answerOf(const std::function<void(VexoPb_FileTransferFtpResponse&)>& fill) {
    VexoPb_RpcResponse response;
    fill(*response.mutable_file_transfer_ftp_response());
    return response;
}

} // namespace

// Shared between the operation and the work on its disk queue, whose order keeps two uses from
// overlapping. The folder stays open beside the file, so the later existence check, rename and
// removal act on that very directory even if its path has changed meanwhile.
struct FileTransferDownloadOperation::DiskFile {
    FileTransferFileHandle folder;
    FileTransferFileHandle handle;
};

namespace {

// Continues the partial file an earlier run left.
template <class File>
Opened openStoredFile(File& file, const std::string& localUrl, const std::string& expectedName,
                      const fs::path& documents) {
    Opened opened;
    // The stored URL may name either the final or the temporary file; partialFileAt() settles on
    // the temporary one and checks that it is there.
    const auto partial = FileTransferDownloadOperation::partialFileAt(localUrl, documents);
    if (!partial) {
        Log::error("文件传输log - 下载 续传文件不可用 " + localUrl);
        return opened;
    }
    const fs::path& path = *partial;
    file.folder = FileTransferFileUntil::openFolder(path.parent_path());
    if (!file.folder.valid())
        return opened;
    opened.folderPath = path.parent_path();
    opened.tempName = path.filename().string();
    opened.finalName = FileTransferFileUntil::finalNameOf(opened.tempName, expectedName,
                                                          FileTransferFileUntil::nameMaxAt(file.folder.get()));
    // Opened without O_CREAT or O_TRUNC: bytes from earlier runs stay, and a file that vanished
    // after the check fails instead of starting empty. Blocks are written at explicit offsets, so
    // no seek to the end is needed.
    file.handle =
        FileTransferFileHandle(::openat(file.folder.get(), opened.tempName.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    opened.error = file.handle.valid() ? 0 : errno;
    opened.ok = file.handle.valid();
    return opened;
}

// Makes the empty temporary file of an entry.
template <class File>
Opened createAllocateFileSpace(File& file, const std::string& relPath, const std::string& folderName,
                               FileTransferFileConflictHandle strategy, const fs::path& documents) {
    Opened opened;
    if (strategy == FileTransferFileConflictHandle::skip)
        return opened;
    auto relative = FileTransferFileUntil::confinedPath(relPath);
    if (!relative)
        return opened;
    if (!folderName.empty())
        *relative = fs::path(folderName) / *relative;
    auto root = FileTransferFileUntil::openFolder(documents);
    if (!root.valid())
        return opened;
    file.folder = FileTransferFileUntil::openConfinedParent(root.get(), *relative, true);
    if (!file.folder.valid()) {
        // The handle carries a negated errno; it is turned positive for noSpace() and
        // notWritable().
        opened.error = -file.folder.error();
        Log::error("文件传输log - 下载 创建目录失败 " + relative->string());
        return opened;
    }
    opened.folderPath = documents / relative->parent_path();
    std::string name = relative->filename().string();
    // With reserve, the free name is chosen before the temporary name is derived from it, so the
    // pair belongs together.
    if (strategy == FileTransferFileConflictHandle::reserve)
        name = FileTransferFileUntil::uniqueFileName(opened.folderPath, name);
    // A legal name of the longest length has no room for the suffix: its twin is named to fit this file system.
    const std::size_t nameMax = FileTransferFileUntil::nameMaxAt(file.folder.get());
    std::string temp = FileTransferFileUntil::downloadingName(name, nameMax);
    // Another download may be using this temporary name. Moving on to a free final name, and
    // deriving the temporary name again, keeps the two from writing into one file.
    if (existsAt(file.folder.get(), temp)) {
        name = FileTransferFileUntil::uniqueFileName(opened.folderPath, name);
        temp = FileTransferFileUntil::downloadingName(name, nameMax);
    }
    // O_EXCL closes the gap after the check above: if the name has appeared since, the open fails
    // with EEXIST instead of writing into a file that is not this task's. O_NOFOLLOW refuses a
    // link in the last component.
    file.handle = FileTransferFileHandle(
        ::openat(file.folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.handle.valid()) {
        opened.error = errno;
        Log::error("文件传输log - 下载 创建文件失败 " + temp);
        return opened;
    }
    opened.tempName = temp;
    opened.finalName = name;
    opened.ok = true;
    return opened;
}

} // namespace

// Each operation gets its own queue and file pair, so one transfer's file calls keep their order
// and do not wait for another's. Without a stored target folder the general documents folder is
// used.
FileTransferDownloadOperation::FileTransferDownloadOperation(FileTransferGrouInfo info)
    : FileTransferOperation(std::move(info)),
      disk_(std::make_shared<FileTransferDiskQueue>("com.vexo.transfer.download")),
      diskFile_(std::make_shared<DiskFile>()) {
    operationType_ = FileTransferType::download;
    localDocumentsPath_ = groupInfo_.localDocumentsPath
                              ? FileTransferFileUntil::localPath(*groupInfo_.localDocumentsPath)
                              : FileTransferFileUntil::documentsFolder();
    // Without a stored choice the strategy is none, and the final rename then looks for a free
    // name instead of replacing a file.
    conflictStrategy = groupInfo_.conflictStrategy.value_or(FileTransferFileConflictHandle::none);
}

// The queue still runs handed-over work after its owner is gone, so the close follows any write
// queued before it and the destructor returns at once.
FileTransferDownloadOperation::~FileTransferDownloadOperation() {
    // Closing a file flushes it, which waits on its disk.
    disk_->run([file = std::move(diskFile_)] {});
}

// Resets the run and sends the task request from a later turn of the main queue, where an
// operation that was dropped, finished or cancelled meanwhile sends nothing. The answer leads
// through configDownloadInfo(), listed() and configured(), and only the last of these lets the
// peer's requests in.
void FileTransferDownloadOperation::startTransfer() {
    ended_ = false;
    isConflictHandlingDone = false;
    // The requests wait until the task's list is known.
    busy_ = true;
    waiting_.clear();
    // Closures hold the operation weakly so that a pending answer does not keep it alive. The
    // pointer is of the base type, hence the cast after each lock.
    std::weak_ptr<Operation> weak = weak_from_this();
    DispatchQueue::main().async([weak] {
        auto self = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
        if (!self)
            return;
        if (self->isSetFinish() || self->isCancelled()) {
            self->safeFinishOperation(true, "main.noself");
            return;
        }
        self->transferStartTime = Clock::current().wallTime();
        // A task with a stored list sends it along; without one the list stays absent, which is
        // not the same as an empty list.
        std::optional<std::vector<VexoPb_FileInfo>> ownList;
        if (self->groupInfo_.fileInfos) {
            ownList.emplace();
            for (const auto& stored : *self->groupInfo_.fileInfos)
                ownList->push_back(stored.fileInfo);
        }
        const std::string path = FileTransferFileUntil::decodePercentEncoding(self->transferUrl());
        self->sendRequest(FileTransferRequests::sendRequest(self->taskId(), path, ownList))
            .observe([weak](const Promise<VexoPb_RpcResponse>::Result& result) {
                auto op = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
                if (!op || op->ended_)
                    return;
                // Index 0 holds the promise's value and any other a failure, so this test must
                // come before std::get<0>.
                const bool expected = result.index() == 0 && std::get<0>(result).has_file_transfer_ftp_response() &&
                                      std::get<0>(result).file_transfer_ftp_response().has_send_response();
                // An answer of an unexpected kind is treated like none at all: kRequestFailed
                // makes deleteTransferFile() keep what earlier runs received.
                if (!expected) {
                    op->fail(Error("downloadFileReq-PbError", kRequestFailed), "startTransfer",
                             vexo_pb::FT_PROTOCOL_ERROR);
                    return;
                }
                const auto& answer = std::get<0>(result).file_transfer_ftp_response().send_response();
                if (answer.err() != vexo_pb::FT_SUCCEEDED) {
                    op->fail(Error("downloadFileReq-PbError", answer.err()), "startTransfer", answer.err());
                    return;
                }
                op->folderName = answer.folder_name();
                // Only the file-transfer level matters here: it tells sendResponseFiles() how to
                // read the list, 2 for a peer that supports compressed lists and 1 otherwise, also
                // when the window is gone.
                FeatureLevels peer;
                auto target = op->liveDelegate();
                peer.fileTransferFtp = target && target->isSupportListCompress() ? 2 : 1;
                op->configDownloadInfo(answer, peer);
            });
    });
}

// Builds the task's list on the disk queue and hands it to listed() on the main queue. The work
// captures copies of what it needs and never the operation, which may be gone while it runs.
void FileTransferDownloadOperation::configDownloadInfo(const VexoPb_FileTransferSendResponse& answer,
                                                       const FeatureLevels& peer) {
    // The answer may list a hundred thousand files: it is decoded and the task's list built off the main queue,
    // which only takes the result over.
    struct Listed {
        std::vector<FileTransferOperationFileInfo> files;
        uint64_t totalBytes = 0;
        // fits turns false when the sizes give no usable total, accepted when the window model
        // turns the total down. Either one stops the task, and fits alone decides which error the
        // peer hears.
        bool fits = true;
        bool accepted = true;
        std::shared_ptr<FileTransferTaskInfoModel> info;
    };
    std::weak_ptr<Operation> weak = weak_from_this();
    disk_->run<Listed>(
        [answer, peer, stored = groupInfo_.fileInfos, groupTotal = groupInfo_.totalBytes, index = transferIndex(),
         url = transferUrl(), folder = folderName, delegate = delegate] {
            Listed listed;
            std::vector<FileTransferOperationFileInfo> fresh;
            for (auto& info : FileTransferAnswers::sendResponseFiles(answer, peer)) {
                FileTransferOperationFileInfo entry;
                entry.url = FileTransferFileUntil::decodePercentEncoding(info.rel_path());
                entry.fileInfo = std::move(info);
                fresh.push_back(std::move(entry));
            }
            if (stored) {
                listed.files = *stored;
                for (size_t k = 0; k < fresh.size(); ++k) {
                    for (size_t at = 0; at < listed.files.size(); ++at) {
                        if (listed.files[at].fileInfo.rel_path() != fresh[k].fileInfo.rel_path())
                            continue;
                        if (at != 0 && k < listed.files.size())
                            listed.files[k] = fresh[k];
                        break;
                    }
                }
            } else {
                listed.files = std::move(fresh);
            }
            // A total already recorded for the group is kept as it is; 0 means none was recorded,
            // and the sizes are summed.
            if (groupTotal != 0) {
                listed.totalBytes = groupTotal;
            } else {
                // The limit is tested before each addition, because an unsigned sum would wrap to
                // a small number: with the maximum at 255, 200 + 100 would give 44, while 200 >
                // 255 - 100 stops it.
                uint64_t sum = 0;
                for (const auto& file : listed.files) {
                    const uint64_t size = file.fileInfo.size();
                    // An unknown size, or sizes whose sum does not fit, leave the task without a total.
                    if (size == std::numeric_limits<uint64_t>::max() ||
                        sum > std::numeric_limits<uint64_t>::max() - size) {
                        listed.fits = false;
                        // info is still null here; listed() sees the failure and returns before it
                        // would take it over.
                        return listed;
                    }
                    sum += size;
                }
                listed.totalBytes = sum;
            }
            listed.info = std::make_shared<FileTransferTaskInfoModel>();
            listed.info->transferIndex = index;
            listed.info->url = url;
            listed.info->files = listed.files;
            listed.info->totalBytes = listed.totalBytes;
            listed.info->floderName = folder;
            if (auto target = delegate.lock()) {
                // The delegate is called on the disk queue's thread, so its implementation must
                // allow calls from off the main queue.
                listed.accepted = target->updateTaskTotalBytes(listed.info);
                // The window may have closed meanwhile; its model, with everything it holds, goes where it lived.
                DispatchQueue::main().async([target = std::move(target)] {});
            }
            return listed;
        },
        [weak](Listed listed) {
            auto self = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
            if (self && self->diskAnswered())
                self->listed(std::move(listed.files), listed.totalBytes, listed.fits && listed.accepted, listed.fits,
                             std::move(listed.info));
        });
}

// Takes the built list over and settles the task's folder. A name stored by an earlier run is used
// as it stands, since its partial files lie there; a new name from the peer is confined and its
// folder created on the disk queue; without a name the files go straight into the documents
// folder.
void FileTransferDownloadOperation::listed(std::vector<FileTransferOperationFileInfo> list, uint64_t total, bool ok,
                                           bool fits, std::shared_ptr<FileTransferTaskInfoModel> info) {
    if (!ok) {
        fail(Error("prepareTransfer", -2101), "startTransfer",
             fits ? vexo_pb::FT_UNEXPECTED_ERROR : vexo_pb::FT_PROTOCOL_ERROR);
        return;
    }
    files = std::move(list);
    totalBytes = total;
    // Progress goes on from what earlier runs counted, not from zero.
    transferredBytes = groupInfo_.transferedBytes;
    taskInfo_ = std::move(info);
    if (!groupInfo_.floderName.empty()) {
        folderName = groupInfo_.floderName;
    } else if (!folderName.empty()) {
        // The name comes from the peer, so it is confined before any path is built from it; one
        // that cannot be confined ends the task before the disk is touched.
        const auto relative = FileTransferFileUntil::confinedPath(folderName);
        if (!relative) {
            fail(Error("create Directory fail", -2202), "startTransfer", vexo_pb::FT_PROTOCOL_ERROR);
            return;
        }
        struct Made {
            std::string folderName;
            // 0, or the failure's code and what the peer hears.
            int code = 0;
            vexo_pb::FileTransferError peerError = vexo_pb::FT_SUCCEEDED;
        };
        std::weak_ptr<Operation> weak = weak_from_this();
        disk_->run<Made>(
            [documents = localDocumentsPath_, relative = *relative, strategy = conflictStrategy] {
                Made made;
                made.folderName = relative.string();
                auto root = FileTransferFileUntil::openFolder(documents);
                if (!root.valid()) {
                    made.code = -2202;
                    made.peerError = vexo_pb::FT_PROTOCOL_ERROR;
                    return made;
                }
                // A failed removal under override is only logged, and the creation below decides
                // whether the task can go on. With reserve only the last component changes: for
                // a/b the free name is sought in documents/a, and the result is a/ followed by
                // that name.
                if (strategy == FileTransferFileConflictHandle::override) {
                    // Walked like every other step: a link on the way is refused below, never followed to remove.
                    if (const int removed = FileTransferFileUntil::removeConfined(root.get(), relative);
                        removed != 0 && removed != -ENOENT)
                        Log::info("文件传输log - 下载 覆盖目录未删除 " + made.folderName + " " +
                                  std::to_string(removed));
                } else if (strategy == FileTransferFileConflictHandle::reserve)
                    made.folderName =
                        (relative.parent_path() / FileTransferFileUntil::uniqueFileName(
                                                      documents / relative.parent_path(), relative.filename().string()))
                            .string();
                // The result is a negated errno. A full disk and a refused write get codes of
                // their own, and the full disk's also tells deleteTransferFile() to keep what
                // earlier runs left.
                if (const int result = FileTransferFileUntil::createConfinedFolders(root.get(), made.folderName);
                    result != 0) {
                    made.code = notWritable(-result) ? kFolderNotWritable : noSpace(-result) ? -2201 : -2202;
                    made.peerError = noSpace(-result) ? vexo_pb::FT_OUT_OF_DISK_SPACE : vexo_pb::FT_IO_ERROR;
                }
                return made;
            },
            [weak](Made made) {
                auto self = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
                if (!self || !self->diskAnswered())
                    return;
                if (made.code != 0) {
                    self->fail(Error("create Directory fail", made.code), "startTransfer", made.peerError);
                    return;
                }
                // Set only after the folder exists, so the path of each later file starts with the
                // name really used, not the one the peer suggested.
                self->folderName = std::move(made.folderName);
                self->configured();
            });
        return;
    }
    configured();
}

// Tells the window the final folder name and then opens the queue: stepDone() clears the busy_ set
// in startTransfer(), and requests that arrived while the list was being built are served in their
// order.
void FileTransferDownloadOperation::configured() {
    auto info = taskInfo();
    info->floderName = folderName;
    // The window builds its copy of a list of a hundred thousand files on the caller's thread.
    std::weak_ptr<Operation> weak = weak_from_this();
    disk_->run<bool>(
        [info, delegate = delegate] {
            if (auto target = delegate.lock()) {
                target->updateTaskFileInfos(info);
                DispatchQueue::main().async([target = std::move(target)] {});
            }
            return true;
        },
        [weak](bool) {
            auto self = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
            if (!self || !self->diskAnswered())
                return;
            self->isConflictHandlingDone = true;
            self->stepDone();
        });
}

// Asks, blocks and completes share the current file's state, so they queue in order of arrival. A
// size report touches none of it and goes straight to the window, even while a disk step is
// running. Requests for another task or an ended run are dropped.
void FileTransferDownloadOperation::receivePeerRequest(const VexoPb_FileTransferFtpRequest& request) {
    if (isCancelled() || ended_ || !FileTransferAnswers::belongsToDownload(request, taskId()))
        return;
    switch (request.which_case()) {
    case VexoPb_FileTransferFtpRequest::kFileAsk:
    case VexoPb_FileTransferFtpRequest::kFileBlock:
    case VexoPb_FileTransferFtpRequest::kComplete:
        waiting_.push_back(request);
        pump();
        return;
    case VexoPb_FileTransferFtpRequest::kDirSizeRead:
        if (auto target = liveDelegate())
            target->transferSizeIndicator(transferIndex(), request.dir_size_read().size());
        return;
    default:
        return;
    }
}

// Takes requests until one starts a disk step or ends the run. The conditions are tested again on
// each turn because the handlers change them: an ask sets busy_, a refused block sets ended_.
void FileTransferDownloadOperation::pump() {
    while (!busy_ && !waiting_.empty() && !ended_ && !isCancelled()) {
        auto request = std::move(waiting_.front());
        waiting_.pop_front();
        takeRequest(std::move(request));
    }
}

void FileTransferDownloadOperation::takeRequest(VexoPb_FileTransferFtpRequest request) {
    switch (request.which_case()) {
    case VexoPb_FileTransferFtpRequest::kFileAsk:
        downloadNextFile(request.file_ask());
        return;
    case VexoPb_FileTransferFtpRequest::kFileBlock:
        // The block is moved along so that its bytes reach the disk queue without another copy.
        downloadFileChunks(std::move(*request.mutable_file_block()));
        return;
    case VexoPb_FileTransferFtpRequest::kComplete:
        downloadFileFinish(request.complete());
        return;
    default:
        return;
    }
}

bool FileTransferDownloadOperation::diskAnswered() {
    // A pause or cancel meanwhile already told the peer: what the disk did is neither confirmed nor counted.
    return !ended_ && !isCancelled() && !isSetFinish();
}

// Each successful step that set busy_ must end here, or later requests wait for good. Failing
// steps may leave busy_ set, since ended_ stops the pump and startTransfer() sets both anew.
void FileTransferDownloadOperation::stepDone() {
    busy_ = false;
    pump();
}

// Ends the run outside fail(): the window hears the cancel code, but no completion request goes to
// the peer from here.
void FileTransferDownloadOperation::stopCancelled(const std::string& reason) {
    ended_ = true;
    reportFailure(Error("downloadNextFile - isCancel", cancelCode()));
    safeFinishOperation(true, reason);
}

// First half of an ask: looks on the disk queue for a partial file and the free space, then goes
// on in askChecked(). Nothing about the current file changes yet.
void FileTransferDownloadOperation::downloadNextFile(const VexoPb_FileTransferAsk& ask) {
    if (isCancelled()) {
        stopCancelled("downloadNextFile.cancel");
        return;
    }
    const int32_t fileIndex = ask.has_id() ? ask.id().file_index() : 0;
    // File indices start at 1 on the wire, so index 3 is position 2. A missing index or one below
    // 1 falls to position 0, and a position past the list has no local file.
    const size_t position = fileIndex >= 1 ? size_t(fileIndex - 1) : 0;
    const std::optional<std::string> localUrl = position < files.size() ? files[position].localUrl : std::nullopt;
    struct Probe {
        bool fromStore = false;
        uint64_t space = 0;
    };
    busy_ = true;
    std::weak_ptr<Operation> weak = weak_from_this();
    disk_->run<Probe>(
        [localUrl, documents = localDocumentsPath_] {
            Probe probe;
            // A stored entry whose partial file is gone (a list stored just before its file ended) starts afresh.
            probe.fromStore = localUrl && partialFileAt(*localUrl, documents).has_value();
            // Free space that cannot be read counts as none.
            probe.space = FileTransferFileUntil::freeSpace(documents).value_or(0);
            return probe;
        },
        [weak, ask](Probe probe) {
            auto self = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
            if (self && self->diskAnswered())
                self->askChecked(ask, probe.fromStore, probe.space);
        });
}

// Second half of an ask: checks it, opens the file and confirms. Each refusal first answers the
// ask with an error and then fails the whole task, so the peer is not left waiting for a confirm.
void FileTransferDownloadOperation::askChecked(const VexoPb_FileTransferAsk& ask, bool fromStore, uint64_t space) {
    const int32_t fileIndex = ask.has_id() ? ask.id().file_index() : 0;
    const size_t position = fileIndex >= 1 ? size_t(fileIndex - 1) : 0;
    // A resumed file needs room only for what is still to come.
    const uint64_t held = position == 0 && fromStore ? groupInfo_.resumPoint : 0;
    if (const auto refusal = FileTransferAnswers::checkDownloadAsk(ask, files.size(), space, held)) {
        const bool full = *refusal == FileTransferAnswers::kDiskSpaceNotAvailable;
        sendFileConfirm(ask, 0, full ? vexo_pb::FT_OUT_OF_DISK_SPACE : vexo_pb::FT_PROTOCOL_ERROR);
        fail(Error(*refusal, full ? -2201 : -1), "downloadNextFile.checkDownLoadRulesAvailable",
             full ? vexo_pb::FT_OUT_OF_DISK_SPACE : vexo_pb::FT_PROTOCOL_ERROR);
        return;
    }
    // The entry is read only after the check above, which was given the list's size.
    const auto& entry = files[position];
    Log::debug("文件传输log - 下载 ask " + entry.fileInfo.rel_path());
    // A different time means the peer's file changed after it was listed; going on could join
    // bytes of two versions in one file.
    if (entry.fileInfo.modified_time() != ask.last_modified()) {
        sendFileConfirm(ask, 0, vexo_pb::FT_PROTOCOL_ERROR);
        fail(Error("File-Prepare", -2105), "downloadNextFile.lastModified", vexo_pb::FT_PROTOCOL_ERROR);
        return;
    }
    const auto peerPath = FileTransferFileUntil::confinedPath(entry.fileInfo.rel_path());
    const std::string expectedName = peerPath ? peerPath->filename().string() : std::string();
    // Remembered for deleteTransferFile(), which treats a file begun in an earlier run differently
    // from one begun in this run when space runs out.
    currentFromStore_ = fromStore;
    std::weak_ptr<Operation> weak = weak_from_this();
    disk_->run<Opened>(
        [file = diskFile_, fromStore, localUrl = entry.localUrl, expectedName, relPath = entry.fileInfo.rel_path(),
         folder = folderName, strategy = conflictStrategy, documents = localDocumentsPath_] {
            // Closes the previous file first, so a failed open leaves no old handle for the next
            // block to write into.
            file->handle.reset();
            // fromStore is true only when the entry has a local URL, so the dereference holds.
            return fromStore ? openStoredFile(*file, *localUrl, expectedName, documents)
                             : createAllocateFileSpace(*file, relPath, folder, strategy, documents);
        },
        [weak, ask, position, held](Opened opened) {
            auto self = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
            if (!self || !self->diskAnswered())
                return;
            // A full disk is told apart first because both the peer and deleteTransferFile() treat
            // it differently from other failures.
            if (!opened.ok && noSpace(opened.error)) {
                self->sendFileConfirm(ask, 0, vexo_pb::FT_OUT_OF_DISK_SPACE);
                self->fail(Error(FileTransferAnswers::kDiskSpaceNotAvailable, -2201), "downloadNextFile.fileUrl",
                           vexo_pb::FT_OUT_OF_DISK_SPACE);
                return;
            }
            if (!opened.ok) {
                self->sendFileConfirm(ask, 0, vexo_pb::FT_IO_ERROR);
                self->fail(Error("create file error", notWritable(opened.error) ? kFolderNotWritable : -1),
                           "downloadNextFile.fileUrl", vexo_pb::FT_IO_ERROR);
                return;
            }
            // The operation gets its new current file only now, after the open. If the open
            // failed, currentTransferUrl still has its earlier value, and from that
            // deleteTransferFile() can tell that no file was begun.
            self->currentFolderPath_ = std::move(opened.folderPath);
            self->currentTempName_ = std::move(opened.tempName);
            self->currentFinalName_ = std::move(opened.finalName);
            self->currentTransferFileIndex = int64_t(position);
            self->currentTransferUrl =
                FileTransferFileUntil::fileURL(self->currentFolderPath_ / self->currentTempName_);
            // Writing and the confirm use the same start: with 4096 bytes held, the peer is told
            // 4096 and the next block is written at offset 4096. A fresh file starts at 0.
            self->currentTransferFileOffset = held;
            if (auto target = self->liveDelegate())
                target->transferFileProgressDetail(
                    self->transferIndex(), self->files[position], self->currentTransferUrl,
                    FileTransferGroupFileStatus::of(FileTransferGroupFileStatus::Kind::unowned));
            self->sendFileConfirm(ask, self->currentTransferFileOffset);
            self->stepDone();
        });
}

// Answers an ask with the byte to send from or, with an error, that the file is not taken. The
// ask's id goes back unchanged so the peer can match the two. Without a live window nothing is
// sent.
void FileTransferDownloadOperation::sendFileConfirm(const VexoPb_FileTransferAsk& ask, uint64_t resumePoint,
                                                    vexo_pb::FileTransferError error) {
    auto target = liveDelegate();
    if (!target)
        return;
    target->sendFileTransferResponse(answerOf([&](VexoPb_FileTransferFtpResponse& response) {
        auto* confirm = response.mutable_file_confirm();
        *confirm->mutable_id() = ask.id();
        confirm->set_skip(false);
        confirm->set_err(error);
        confirm->set_resume_point(resumePoint);
    }));
}

// Writes one block at the current offset and confirms it afterwards. busy_ holds the next block
// back until this one has advanced the offset; otherwise both would be written at the same place.
void FileTransferDownloadOperation::downloadFileChunks(VexoPb_FileTransferBlock block) {
    if (isCancelled()) {
        stopCancelled("downloadFileChunks.cancel");
        return;
    }
    // The limit is tested before the block reaches the disk queue, so an oversized one is never
    // written.
    if (block.data().size() > kMaxBlockBytes) {
        fail(Error("Download Block Too Large", -1), "downloadFileChunks.size", vexo_pb::FT_PROTOCOL_ERROR);
        return;
    }
    // Taken before the data is moved into the closure below, after which the block's own size can
    // no longer be relied on.
    const uint64_t length = block.data().size();
    busy_ = true;
    std::weak_ptr<Operation> weak = weak_from_this();
    disk_->run<Written>(
        [file = diskFile_, temp = currentTempName_, documents = localDocumentsPath_,
         data = std::move(*block.mutable_data()), offset = currentTransferFileOffset] {
            // On this platform an open file can still be written after its name is gone, and the
            // bytes would then be lost on close. Looking the name up before each block ends the
            // task instead.
            if (!file->handle.valid() || !file->folder.valid() || !existsAt(file->folder.get(), temp))
                return Written::noFile;
            // The block must be smaller than the free space: with 4096 bytes free, 4095 pass and
            // 4096 do not. Unreadable free space counts as 0 and refuses the block.
            if (data.size() >= FileTransferFileUntil::freeSpace(documents).value_or(0))
                return Written::noSpace;
            size_t written = 0;
            // pwrite may take only part of the data. If 600 of 1000 bytes were written, the next
            // turn writes the other 400 at offset + 600. A call interrupted by a signal is simply
            // repeated.
            while (written < data.size()) {
                const ssize_t n =
                    ::pwrite(file->handle.get(), data.data() + written, data.size() - written, off_t(offset + written));
                if (n < 0 && errno == EINTR)
                    continue;
                // Zero bytes written counts as a failure, or the loop could turn forever; errno
                // says something only when the result is negative.
                if (n <= 0)
                    return n < 0 && noSpace(errno) ? Written::full : Written::failed;
                written += size_t(n);
            }
            return Written::kept;
        },
        [weak, id = block.id(), blockId = block.block_id(), length](Written written) {
            auto self = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
            if (!self || !self->diskAnswered())
                return;
            switch (written) {
            case Written::noFile:
                self->fail(Error("Download SavePath Notfound", -4), "downloadFileChunks.nopath", vexo_pb::FT_IO_ERROR);
                return;
            case Written::noSpace:
                self->fail(Error(FileTransferAnswers::kDiskSpaceNotAvailable, -2201),
                           "downloadFileChunks.checkDiskSpaceCanHandleFileSize", vexo_pb::FT_OUT_OF_DISK_SPACE);
                return;
            case Written::full:
                self->fail(Error(FileTransferAnswers::kDiskSpaceNotAvailable, -2201), "downloadFileChunks.write",
                           vexo_pb::FT_OUT_OF_DISK_SPACE);
                return;
            case Written::failed:
                self->fail(Error("write file error", -1), "downloadFileChunks.write", vexo_pb::FT_IO_ERROR);
                return;
            case Written::kept:
                break;
            }
            // Confirmed only once the bytes are on disk: a confirm is a promise that they were kept.
            if (auto target = self->liveDelegate())
                target->sendFileTransferResponse(answerOf([&](VexoPb_FileTransferFtpResponse& response) {
                    auto* confirm = response.mutable_block_confirm();
                    *confirm->mutable_id() = id;
                    confirm->set_block_id(blockId);
                    confirm->set_err(vexo_pb::FT_SUCCEEDED);
                    confirm->set_block_len(int32_t(length));
                }));
            // Both counters grow by the full block, since a block written in part never gets here.
            // They must move before stepDone(), because the next block captures the offset as soon
            // as it is taken.
            self->transferredBytes += length;
            self->currentTransferFileOffset += length;
            self->updateProgress();
            const auto current = self->currentTransferFileIndex;
            if (current >= 0 && size_t(current) < self->files.size())
                if (auto target = self->liveDelegate())
                    target->transferFileProgressDetail(
                        self->transferIndex(), self->files[size_t(current)], self->currentTransferUrl,
                        FileTransferGroupFileStatus::transferring(self->currentTransferFileOffset));
            self->stepDone();
        });
}

// Handles the end of one file, which is renamed on the disk queue, or of the whole task, which
// finishes the operation. An error from the peer fails the task without a completion request in
// return.
void FileTransferDownloadOperation::downloadFileFinish(const VexoPb_FileTransferComplete& complete) {
    // Queued behind the last write and ahead of the rename. Only the file is closed; the folder
    // stays open because the rename works through it.
    disk_->run([file = diskFile_] { file->handle.reset(); });
    if (complete.error() != vexo_pb::FT_SUCCEEDED) {
        fail(Error("Complete Error", complete.error()), "downloadFileFinish.error", vexo_pb::FT_UNSPECIFIED);
        return;
    }
    // False after a rename has cleared the current file, so the complete that closes the whole
    // task does not report the last file a second time.
    const bool hasFile = currentTransferUrl && currentTransferFileIndex >= 0 &&
                         size_t(currentTransferFileIndex) < files.size() && !currentTempName_.empty();
    auto target = liveDelegate();
    // The row lets go of a file once it has its name: until then a retry needs to find it.
    const auto reportCompleted = [this, hasFile] {
        // The closure holds a bare this, so the disk answer below calls it only after locking the
        // operation. It reads the current URL when called and must therefore run before that is
        // cleared.
        if (auto delegate = liveDelegate(); hasFile && delegate)
            delegate->transferFileProgressDetail(
                transferIndex(), files[size_t(currentTransferFileIndex)], currentTransferUrl,
                FileTransferGroupFileStatus::of(FileTransferGroupFileStatus::Kind::completed));
    };
    const int32_t fileIndex = complete.has_id() ? complete.id().file_index() : 0;
    if (target)
        target->sendFileTransferResponse(answerOf([&](VexoPb_FileTransferFtpResponse& response) {
            auto* result = response.mutable_result();
            result->mutable_id()->set_task_id(taskId());
            result->mutable_id()->set_file_index(fileIndex);
            result->set_file_error(vexo_pb::FT_SUCCEEDED);
        }));
    // ended_ is set before the window is told, so a request arriving from then on is dropped.
    if (fileIndex == FileTransferRequests::kWholeTask) {
        reportCompleted();
        ended_ = true;
        if (target)
            target->transferCompleted(transferIndex(), transferUrl(), operationInfo());
        safeFinishOperation(true, "downloadFileFinish");
        return;
    }
    // Nothing is waiting for a name, and busy_ was not set, so the pump simply goes on.
    if (!hasFile)
        return;
    if (conflictStrategy == FileTransferFileConflictHandle::skip) {
        reportCompleted();
        return;
    }
    // The next ask waits until the rename has answered, since that answer clears the current names
    // and would wipe out those of a newly opened file.
    busy_ = true;
    std::weak_ptr<Operation> weak = weak_from_this();
    disk_->run<bool>(
        [file = diskFile_, temp = currentTempName_, finalName = currentFinalName_, strategy = conflictStrategy] {
            const int folder = file->folder.get();
            if (strategy == FileTransferFileConflictHandle::override) {
                // A rename replaces a file, not a folder: whatever holds the name goes first.
                const int removed = FileTransferFileUntil::removeItemAt(folder, finalName);
                // -ENOENT means nothing held the name, which is as good as removed. After any
                // other error the rename is not tried and the received file keeps its temporary
                // name.
                return (removed == 0 || removed == -ENOENT) &&
                       ::renameat(folder, temp.c_str(), folder, finalName.c_str()) == 0;
            }
            // The name is only claimed by the rename itself: whatever appears there meanwhile is kept, and the
            // file takes the next free name instead.
            const auto taken = FileTransferFileUntil::renameToFreeName(folder, temp, finalName);
            if (taken && *taken != finalName)
                Log::info("文件传输log - 下载 重名另存 " + *taken);
            return taken.has_value();
        },
        [weak, reportCompleted](bool moved) {
            auto self = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
            if (!self || !self->diskAnswered())
                return;
            if (!moved) {
                // Every byte is here: the file stays under its temporary name, and a retry names it again.
                self->keepReceivedFile_ = true;
                self->fail(Error("Download Finish Move Error", kNameNotMade), "downloadFileFinish.catch",
                           vexo_pb::FT_IO_ERROR);
                return;
            }
            reportCompleted();
            // Between two files there is no current one: with the names cleared, a failure at this
            // point does not make deleteTransferFile() look for a file that has already been
            // renamed.
            self->currentTempName_.clear();
            self->currentFinalName_.clear();
            self->currentTransferUrl.reset();
            self->stepDone();
        });
}

// Ends the run once: ended_ is set first, so a second failure or a late disk answer changes
// nothing. The code must be stored before the operation finishes, because deleteTransferFile()
// reads it to choose what to keep.
void FileTransferDownloadOperation::fail(const Error& error, const std::string& reason,
                                         vexo_pb::FileTransferError peerError) {
    if (ended_)
        return;
    ended_ = true;
    lastFailureCode_ = error.code();
    Log::info("文件传输log - 下载失败 index = " + std::to_string(transferIndex()) + " " + error.domain() + " " +
              std::to_string(error.code()));
    reportFailure(error);
    // The peer hears that this run ended, unless it ended the run itself.
    if (peerError != vexo_pb::FT_UNSPECIFIED)
        taskCompleteRequest(peerError);
    safeFinishOperation(false, reason);
}

// The removal is decided before the base class finishes the operation. With keep set, or when the
// operation is not executing or has already finished, the files stay.
void FileTransferDownloadOperation::finish(bool keep) {
    if (!keep && isExecuting() && !isSetFinish())
        deleteTransferFile();
    FileTransferOperation::finish(keep);
}

// Copies what the decision needs, then decides and removes on the disk queue. The tests run from
// strongest to weakest: a fully received file stays, then one kept for lack of room, then the
// current partial file goes, and only without a current file are the stored ones considered.
void FileTransferDownloadOperation::deleteTransferFile() {
    std::optional<std::vector<std::string>> stored;
    if (groupInfo_.fileInfos) {
        stored.emplace();
        for (const auto& entry : *groupInfo_.fileInfos)
            if (entry.localUrl)
                stored->push_back(*entry.localUrl);
    }
    const bool keepReceived = keepReceivedFile_;
    // What earlier runs received is kept when there is only no room for the rest: room can be made.
    const bool keepForRoom = lastFailureCode_ == kNoSpace && (currentFromStore_ || !currentTransferUrl);
    const bool current = currentTransferUrl && !currentTempName_.empty();
    // A resumed run that could not reach the peer keeps what the earlier runs received.
    const bool keepStored = lastFailureCode_ == kRequestFailed;
    // The answer needs only the window, not the operation, which may be gone by the time the disk
    // has answered.
    std::weak_ptr<FileTransferDelegate> weakDelegate = delegate;
    // Queued behind the write still waiting, if any: the removal takes what that write made.
    disk_->run<bool>(
        [file = diskFile_, keepReceived, keepForRoom, current, keepStored, stored, temp = currentTempName_,
         documents = localDocumentsPath_, url = currentTransferUrl.value_or("")] {
            file->handle.reset();
            if (keepReceived) {
                Log::info("deleteTransferFile 已收完未能改名, 保留 " + temp);
                return false;
            }
            // Applies to a file continued from an earlier run, or when no file is open. One begun
            // afresh in this run is removed when the disk is full, which gives its space back.
            if (keepForRoom) {
                Log::info("deleteTransferFile 空间不足, 保留未完成文件");
                return false;
            }
            // Removed by name through the open folder, so it is the file this run wrote to even if
            // the folder's path has changed since.
            if (current) {
                Log::info("deleteTransferFile for transfer " + url);
                return file->folder.valid() && ::unlinkat(file->folder.get(), temp.c_str(), 0) == 0;
            }
            if (keepStored || !stored)
                return false;
            for (const auto& localUrl : *stored) {
                Log::info("deleteTransferFile for resume start " + localUrl);
                if (!removePartialFile(localUrl, documents)) {
                    Log::info("deleteTransferFile 非本任务的未完成文件, 不删除 " + localUrl);
                    return false;
                }
                return true;
            }
            return false;
        },
        [weakDelegate, index = transferIndex(), url = transferUrl()](bool removed) {
            // The window hears of a deletion only when a file was really removed, and not at all
            // once it is gone.
            if (auto target = weakDelegate.lock(); target && removed)
                target->transferFileDeleted(FileTransferType::download, index, url);
        });
}

// Turns a stored URL into the path of its partial file, or nothing when that file cannot be used.
// It must exist as a regular file inside the folder; the status is read without following links,
// so a link in its place is refused.
std::optional<fs::path> FileTransferDownloadOperation::partialFileAt(const std::string& localUrl,
                                                                     const fs::path& folder) {
    auto path = FileTransferFileUntil::filePath(localUrl);
    if (!path || folder.empty())
        return std::nullopt;
    // A URL that names the final file is led to its temporary twin; one that already ends in the
    // suffix is left alone.
    if (!path->string().ends_with(FileTransferFileUntil::kDownloadingSuffix))
        *path += std::string(FileTransferFileUntil::kDownloadingSuffix);
    std::error_code error;
    if (!isInside(*path, folder) || !fs::is_regular_file(fs::symlink_status(*path, error)))
        return std::nullopt;
    return path;
}

// True only when a file was removed. A URL that partialFileAt() turns down touches nothing on
// disk.
bool FileTransferDownloadOperation::removePartialFile(const std::string& localUrl, const fs::path& folder) {
    const auto path = partialFileAt(localUrl, folder);
    // unlink never takes a folder, should one replace the file after the check.
    return path && ::unlink(path->c_str()) == 0;
}
