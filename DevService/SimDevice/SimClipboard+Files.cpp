/*
 * Runs the file half of a simulated device's clipboard, in both directions. When the device
 * copies, it offers two formats, answers the list request, sends descriptor segments one per
 * confirm, and then serves byte ranges as they are asked for. When the program copies, the device
 * asks for the list, gathers the segments and fetches one piece after another into its paste
 * folder. The state of both directions sits behind mutex_; messages are filled under the lock and
 * sent after it is released.
 */
#include "DevService/SimDevice/SimClipboard.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Proto/ClipboardProtocol.h"
#include "Proto/VexoPb.h"
#include "Quarn/quarn.h"

#include <fcntl.h>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

// Replaces the former copy and its formats, so that files are all the clipboard offers. No names
// or bytes go out yet; they follow when the other side asks.
void SimClipboard::copyFiles(std::vector<SimClipboardFile> files) {
    VexoPb_ClipboardRequest list;
    {
        std::lock_guard lock(mutex_);
        files_ = std::move(files);
        formats_.clear();
        *list.mutable_format_list()->add_formats() = ClipboardProtocol::format(ClipboardFormatKind::fileDescriptors);
        *list.mutable_format_list()->add_formats() = ClipboardProtocol::format(ClipboardFormatKind::fileContents);
    }
    send_(0, QuarnChannelText, request(std::move(list)));
}

// False means that the request is not about files and is left to the caller.
bool SimClipboard::handleFileRequest(uint32_t peer, const VexoPb_RpcRequest& rpc) {
    switch (rpc.clip_request().which_case()) {
    case VexoPb_ClipboardRequest::kFileDescListRequest:
        answerListRequest(peer, rpc);
        return true;
    case VexoPb_ClipboardRequest::kFileContentsRequest:
        answerContents(peer, rpc);
        return true;
    case VexoPb_ClipboardRequest::kDescSegment:
        receiveSegment(peer, rpc);
        return true;
    // A cancel is recorded and confirmed, no more: filesTask_ stays, so later contents requests
    // for that task are still served.
    case VexoPb_ClipboardRequest::kCancelRequest: {
        {
            std::lock_guard lock(mutex_);
            cancelledTasks_.push_back(rpc.clip_request().cancel_request().task_id());
        }
        VexoPb_ClipboardResponse response;
        response.mutable_cancel_response()->set_task_id(rpc.clip_request().cancel_request().task_id());
        response.mutable_cancel_response()->set_err(vexo_pb::CB_SUCCEEDED);
        send_(peer, QuarnChannelText, answer(rpc, response));
        return true;
    }
    default:
        return false;
    }
}

bool SimClipboard::handleFileResponse(uint32_t peer, const VexoPb_ClipboardResponse& response) {
    if (response.has_desc_segment_confirm()) {
        // Asking for a segment past the last is harmless, since sendSegment() checks the range;
        // that is how the sequence ends. A failed confirm stops it early.
        if (response.desc_segment_confirm().err() == vexo_pb::CB_SUCCEEDED)
            sendSegment(peer, response.desc_segment_confirm().segment_id() + 1);
        return true;
    }
    if (response.has_file_desc_list_response()) {
        {
            std::lock_guard lock(mutex_);
            // An answer for another task counts as handled but changes nothing.
            if (!paste_ || paste_->taskId != response.file_desc_list_response().task_id())
                return true;
            if (response.file_desc_list_response().err() != vexo_pb::CB_SUCCEEDED) {
                paste_.reset();
                return true;
            }
            paste_->segmentCount = response.file_desc_list_response().segment_count();
        }
        // The segments may have arrived before this count, so the fetch is tried from here as well
        // as from receiveSegment().
        askNextContents(peer);
        return true;
    }
    if (response.has_file_contents_response()) {
        receiveContents(peer, response.file_contents_response());
        return true;
    }
    return response.has_cancel_response();
}

// The device's list: the answer, then segment 1; each further one follows the confirm of the one before.
void SimClipboard::answerListRequest(uint32_t peer, const VexoPb_RpcRequest& rpc) {
    uint32_t count = 0;
    {
        std::lock_guard lock(mutex_);
        // Contents requests are matched against this id, so a newer list request makes those of an
        // earlier task fail.
        filesTask_ = rpc.clip_request().file_desc_list_request().task_id();
        count = ClipboardProtocol::segmentCount(files_.size());
    }
    VexoPb_ClipboardResponse response;
    auto* list = response.mutable_file_desc_list_response();
    list->set_task_id(rpc.clip_request().file_desc_list_request().task_id());
    list->set_segment_count(count);
    list->set_err(count > 0 ? vexo_pb::CB_SUCCEEDED : vexo_pb::CB_FAILED);
    send_(peer, QuarnChannelText, answer(rpc, response));
    // Sent after the answer, so that the other side knows the segment count first.
    if (count > 0)
        sendSegment(peer, 1);
}

void SimClipboard::sendSegment(uint32_t peer, uint32_t segment) {
    VexoPb_ClipboardRequest clip;
    {
        std::lock_guard lock(mutex_);
        const uint32_t count = ClipboardProtocol::segmentCount(files_.size());
        // Segment ids start at 1. Zero is refused here too, which covers a confirmed id that wraps
        // around when 1 is added.
        if (segment < 1 || segment > count)
            return;
        auto* out = clip.mutable_desc_segment();
        out->set_task_id(filesTask_);
        out->set_segment_id(segment);
        // segmentRange() takes a zero-based segment, hence the minus one; `last` is exclusive.
        const auto [first, last] = ClipboardProtocol::segmentRange(files_.size(), segment - 1);
        for (size_t index = first; index < last; ++index) {
            auto* descriptor = out->add_file_descs();
            descriptor->set_file_name(files_[index].name);
            descriptor->set_file_size(files_[index].bytes.size());
            descriptor->set_file_attributes(files_[index].folder ? ClipboardProtocol::kFolderAttributes
                                                                 : ClipboardProtocol::kFileAttributes);
            descriptor->set_last_write_time(1700000000);
        }
    }
    send_(peer, QuarnChannelText, request(std::move(clip)));
}

void SimClipboard::answerContents(uint32_t peer, const VexoPb_RpcRequest& rpc) {
    const auto& ask = rpc.clip_request().file_contents_request();
    VexoPb_ClipboardResponse response;
    auto* contents = response.mutable_file_contents_response();
    contents->set_task_id(ask.task_id());
    {
        std::lock_guard lock(mutex_);
        // Recorded before the withholding check, so contentsRequests() also shows requests that
        // got no answer.
        contentsRequests_.push_back(ask);
        if (withholdsContents_)
            return;
        const bool known = ask.task_id() == filesTask_ && ask.list_index() < files_.size() &&
                           ask.flags() != ClipboardProtocol::kRefusedContentsFlags;
        const std::string* bytes = known ? &files_[ask.list_index()].bytes : nullptr;
        // An offset equal to the size fails, so any request for an empty file or a folder without
        // bytes is answered with CB_FAILED.
        if (bytes && ask.pos_offset() < bytes->size()) {
            // substr() cuts at the end of the file: of 10 bytes, offset 8 with length 5 gives 2.
            std::string piece = bytes->substr(size_t(ask.pos_offset()), ask.requested_len());
            // The answer still reports success, one byte short: a 5-byte piece goes out as 4, and
            // a 1-byte piece as empty.
            if (shortensContents_ && !piece.empty())
                piece.pop_back();
            contents->set_data(piece);
            contents->set_err(vexo_pb::CB_SUCCEEDED);
        } else {
            contents->set_err(vexo_pb::CB_FAILED);
        }
    }
    send_(peer, QuarnChannelText, answer(rpc, response));
}

// The program announced files: the device pastes them when it has a folder for them.
void SimClipboard::receiveFileListOffer(uint32_t peer, const VexoPb_RpcRequest& rpc) {
    // Both formats must be in the offer, as the list comes through one and the bytes through the
    // other.
    bool descriptors = false;
    bool contents = false;
    for (const auto& format : rpc.clip_request().format_list().formats()) {
        descriptors = descriptors || ClipboardProtocol::recognize(format) == ClipboardFormatKind::fileDescriptors;
        contents = contents || ClipboardProtocol::recognize(format) == ClipboardFormatKind::fileContents;
    }
    VexoPb_ClipboardRequest ask;
    {
        std::lock_guard lock(mutex_);
        if (!descriptors || !contents || !pasteFolder_ || level_() < 2)
            return;
        // A new offer drops a paste still under way and starts again with an empty list.
        paste_ = Paste{};
        static std::mt19937 random(std::random_device{}());
        // The range starts at 1, so the id is not zero. List answers and segments that carry
        // another id leave this paste alone.
        paste_->taskId = std::uniform_int_distribution<uint32_t>(1, 1u << 30)(random);
        ask.mutable_file_desc_list_request()->set_task_id(paste_->taskId);
    }
    send_(peer, QuarnChannelText, request(std::move(ask)));
}

void SimClipboard::receiveSegment(uint32_t peer, const VexoPb_RpcRequest& rpc) {
    const auto& segment = rpc.clip_request().desc_segment();
    {
        std::lock_guard lock(mutex_);
        // assign() replaces, so a segment sent twice does not double its entries.
        if (paste_ && paste_->taskId == segment.task_id())
            paste_->segments[segment.segment_id()].assign(segment.file_descs().begin(), segment.file_descs().end());
    }
    // Confirmed even when the segment belongs to no current paste, since the sender waits for the
    // confirm before it sends the next.
    VexoPb_ClipboardResponse response;
    auto* confirm = response.mutable_desc_segment_confirm();
    confirm->set_task_id(segment.task_id());
    confirm->set_segment_id(segment.segment_id());
    confirm->set_err(vexo_pb::CB_SUCCEEDED);
    send_(peer, QuarnChannelText, answer(rpc, response));
    askNextContents(peer);
}

// One contents request at a time, in pieces of 358400 bytes, once the whole list is in.
void SimClipboard::askNextContents(uint32_t peer) {
    VexoPb_ClipboardRequest clip;
    {
        std::lock_guard lock(mutex_);
        // Count and segments can come in either order, so both are checked. Until the list is
        // complete, this returns and the next message tries again.
        if (!paste_ || !paste_->segmentCount || paste_->segments.size() < *paste_->segmentCount)
            return;
        // Joins the segments once. From then on `index` counts through the whole list, across
        // segment borders, as list_index in the requests does.
        if (!paste_->started) {
            paste_->started = true;
            for (const auto& [number, descriptors] : paste_->segments)
                paste_->list.insert(paste_->list.end(), descriptors.begin(), descriptors.end());
        }
        // Passes over entries that need no bytes from the program and stops at the first that
        // does. The index moves on for skipped entries too, or later requests would name the wrong
        // file.
        for (;;) {
            if (paste_->index >= paste_->list.size()) {
                paste_.reset();
                return;
            }
            const auto& descriptor = paste_->list[paste_->index];
            const auto relative = FileTransferFileUntil::confinedPath(descriptor.file_name());
            // A name that confinedPath() gives no path for is skipped without a request; a folder
            // is created at once and not listed in pastedFiles_.
            if (!relative || ClipboardProtocol::isFolder(descriptor.file_attributes())) {
                if (relative)
                    fs::create_directories(*pasteFolder_ / *relative);
                ++paste_->index;
                continue;
            }
            // An empty file is made here because there is nothing to fetch, and receiveContents()
            // takes an answer without data as a failure.
            if (descriptor.file_size() == 0) {
                fs::create_directories((*pasteFolder_ / *relative).parent_path());
                std::ofstream(*pasteFolder_ / *relative, std::ios::binary | std::ios::trunc);
                pastedFiles_.push_back(relative->generic_string());
                ++paste_->index;
                continue;
            }
            break;
        }
        auto* ask = clip.mutable_file_contents_request();
        ask->set_task_id(paste_->taskId);
        ask->set_list_index(uint32_t(paste_->index));
        ask->set_flags(ClipboardProtocol::kContentsRequestFlags);
        ask->set_pos_offset(paste_->offset);
        ask->set_requested_len(
            ClipboardProtocol::contentsPieceLength(paste_->list[paste_->index].file_size(), paste_->offset));
    }
    send_(peer, QuarnChannelText, request(std::move(clip)));
}

void SimClipboard::receiveContents(uint32_t peer, const VexoPb_ClipboardFileContentsResponse& contents) {
    {
        std::lock_guard lock(mutex_);
        // Drops an answer that comes when no fetch is running, such as one after the paste was
        // given up.
        if (!paste_ || !paste_->started || paste_->index >= paste_->list.size())
            return;
        const auto& descriptor = paste_->list[paste_->index];
        // Dereferenced without a check because askNextContents() stops just at entries that have a
        // path; keep the two in step.
        const auto relative = *FileTransferFileUntil::confinedPath(descriptor.file_name());
        // Empty data ends the paste as an error does; otherwise the offset would stand still and
        // the same piece would be asked for again and again. What was written so far stays in the
        // folder.
        if (contents.err() != vexo_pb::CB_SUCCEEDED || contents.data().empty()) {
            paste_.reset();
            return;
        }
        const fs::path target = *pasteFolder_ / relative;
        fs::create_directories(target.parent_path());
        // Opened anew for each piece and without O_TRUNC, which would wipe the pieces already
        // written.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            (void)!::pwrite(fd, contents.data().data(), contents.data().size(), off_t(paste_->offset));
            ::close(fd);
        }
        // Moves by what arrived, not by what was asked. For a 10-byte file, 4 bytes at offset 0
        // lead to a request from 4; on reaching 10 the file is listed and the next entry starts at
        // 0.
        paste_->offset += contents.data().size();
        if (paste_->offset >= descriptor.file_size()) {
            pastedFiles_.push_back(relative.generic_string());
            ++paste_->index;
            paste_->offset = 0;
        }
    }
    // Called after the block because askNextContents() locks mutex_ itself.
    askNextContents(peer);
}

// With no folder set, receiveFileListOffer() ignores offers and asks for nothing.
void SimClipboard::setPasteFolder(std::optional<std::filesystem::path> folder) {
    std::lock_guard lock(mutex_);
    pasteFolder_ = std::move(folder);
}

// Paths relative to the paste folder, with "/", in the order the files were finished. A file
// appears once its last piece is handled, not when it is begun.
std::vector<std::string> SimClipboard::pastedFiles() const {
    std::lock_guard lock(mutex_);
    return pastedFiles_;
}

std::vector<VexoPb_ClipboardFileContentsRequest> SimClipboard::contentsRequests() const {
    std::lock_guard lock(mutex_);
    return contentsRequests_;
}

std::vector<uint32_t> SimClipboard::cancelledTasks() const {
    std::lock_guard lock(mutex_);
    return cancelledTasks_;
}

void SimClipboard::setShortensContents(bool shortens) {
    std::lock_guard lock(mutex_);
    shortensContents_ = shortens;
}

// Requests that came while this was on are not kept for answering, so turning it off affects later
// ones alone.
void SimClipboard::setWithholdsContents(bool withholds) {
    std::lock_guard lock(mutex_);
    withholdsContents_ = withholds;
}
