/*
 * Plays the device's end of the clipboard exchange. A copy on the device goes out as raw text at
 * level 0 and as a format list above that, and the program's asks are then answered from formats_
 * in numbered blocks. In the other direction a list from the program fills toAsk_, each ask waits
 * in incoming_ for its confirm and blocks, and the joined bytes end up in formats_. mutex_ guards
 * that state and is released before each send, because request() takes it again.
 */
#include "DevService/SimDevice/SimClipboard.h"

#include "Proto/ClipboardProtocol.h"
#include "Proto/VexoPb.h"
#include "Quarn/quarn.h"

#include <algorithm>

namespace {

constexpr uint32_t kHtmlId = ClipboardProtocol::kHtmlId;

// Decides which announced formats are asked for by receiveFormatList. File kinds are left out
// because receiveFileListOffer is handed the same list, and unknown kinds are not asked for at
// all.
bool isRich(const VexoPb_ClipboardFormat& format) {
    const auto kind = ClipboardProtocol::recognize(format);
    return kind != ClipboardFormatKind::unknown && kind != ClipboardFormatKind::fileDescriptors &&
           kind != ClipboardFormatKind::fileContents;
}

} // namespace

SimClipboard::SimClipboard(Send send, SendText sendText, std::function<int32_t()> level)
    : send_(std::move(send)), sendText_(std::move(sendText)), level_(std::move(level)) {}

// Takes mutex_ itself for the id, so callers must not hold it: std::mutex is not recursive. The
// first request carries id 1000000, the next 1000001.
VexoPb_Message SimClipboard::request(VexoPb_ClipboardRequest clipRequest) {
    VexoPb_Message message;
    auto* rpc = message.mutable_rpc_request();
    {
        std::lock_guard lock(mutex_);
        rpc->mutable_request_header()->set_request_id(nextRequestId_++);
    }
    *rpc->mutable_clip_request() = std::move(clipRequest);
    return message;
}

// Repeats the id of the request so that the sender can pair the two. It touches no shared state
// and needs no lock.
VexoPb_Message SimClipboard::answer(const VexoPb_RpcRequest& request, VexoPb_ClipboardResponse clipResponse) {
    VexoPb_Message message;
    auto* response = message.mutable_rpc_response();
    response->mutable_response_header()->set_request_id(request.request_header().request_id());
    *response->mutable_clip_response() = std::move(clipResponse);
    return message;
}

bool SimClipboard::handle(uint32_t peer, const VexoPb_Message& message) {
    if (message.has_rpc_request() && message.rpc_request().has_clip_request()) {
        const auto& rpc = message.rpc_request();
        switch (rpc.clip_request().which_case()) {
        case VexoPb_ClipboardRequest::kFormatList:
            receiveFormatList(peer, rpc);
            break;
        case VexoPb_ClipboardRequest::kFormatDataAsk:
            answerAsk(peer, rpc);
            break;
        case VexoPb_ClipboardRequest::kDataBlock:
            receiveBlock(peer, rpc);
            break;
        default:
            // The result is not looked at: a clipboard request of any other case still counts as
            // handled, and handle() returns true for it.
            handleFileRequest(peer, rpc);
            break;
        }
        return true;
    }
    if (message.has_rpc_response() && message.rpc_response().has_clip_response()) {
        // The file part sees each answer first; a format confirm is looked for only in what it
        // declines.
        if (handleFileResponse(peer, message.rpc_response().clip_response()))
            return true;
        if (message.rpc_response().clip_response().has_format_data_confirm())
            receiveConfirm(message.rpc_response().clip_response().format_data_confirm());
        return true;
    }
    return false;
}

void SimClipboard::receiveText(const std::string& text) {
    std::lock_guard lock(mutex_);
    receivedTexts_.push_back(text);
}

void SimClipboard::copy(std::map<uint32_t, std::string> formats) {
    // At level 0 only the kText8Id entry travels. Without one nothing is sent, and formats_ keeps
    // its earlier content either way.
    if (level_() <= 0) {
        const auto text = formats.find(ClipboardProtocol::kText8Id);
        if (text != formats.end())
            copyText(text->second);
        return;
    }
    VexoPb_ClipboardRequest list;
    {
        std::lock_guard lock(mutex_);
        // Replaces the whole earlier copy, as later asks are answered from formats_. The loop
        // reads the member because the parameter has been moved from.
        formats_ = std::move(formats);
        for (const auto& [id, bytes] : formats_) {
            *list.mutable_format_list()->add_formats() = ClipboardProtocol::format(
                id == kHtmlId ? ClipboardFormatKind::html : ClipboardProtocol::askedFormat(id));
        }
    }
    send_(0, QuarnChannelText, request(std::move(list)));
}

void SimClipboard::copyText(const std::string& utf8) {
    sendText_(0, QuarnChannelText, utf8);
}

// Acknowledges the list, then forgets the previous exchange, including formats that had arrived
// only in part. A late block of an earlier ask then finds no entry with its key, so its bytes are
// dropped although it is still confirmed.
void SimClipboard::receiveFormatList(uint32_t peer, const VexoPb_RpcRequest& rpc) {
    VexoPb_ClipboardResponse response;
    response.mutable_format_list_response();
    send_(peer, QuarnChannelText, answer(rpc, response));
    {
        std::lock_guard lock(mutex_);
        formats_.clear();
        toAsk_.clear();
        incoming_.clear();
        for (const auto& format : rpc.clip_request().format_list().formats()) {
            if (isRich(format))
                toAsk_.push_back(format.id());
        }
    }
    receiveFileListOffer(peer, rpc);
    askNext(peer);
}

// Level 2 asks for everything at once under keys of its own; level 1 one format at a time.
void SimClipboard::askNext(uint32_t peer) {
    const bool all = level_() >= 2;
    std::vector<VexoPb_ClipboardRequest> asks;
    {
        std::lock_guard lock(mutex_);
        // Below level 2 an entry in incoming_ means that an ask is still out, so the next one
        // waits until that list is empty and this method runs again.
        if (!all && !incoming_.empty())
            return;
        while (!toAsk_.empty()) {
            Incoming incoming;
            incoming.formatId = toAsk_.front();
            toAsk_.erase(toAsk_.begin());
            // With nextKey_ at 1 and format 13 the key is "sim_1_13". The counter keeps keys apart
            // when the same format is asked for again. The empty key of level 1 is what
            // receiveConfirm takes as a match for any confirm.
            incoming.askKey = all ? "sim_" + std::to_string(nextKey_++) + "_" + std::to_string(incoming.formatId) : "";
            VexoPb_ClipboardRequest ask;
            ask.mutable_format_data_ask()->set_format_id(incoming.formatId);
            ask.mutable_format_data_ask()->set_block_key(incoming.askKey);
            asks.push_back(std::move(ask));
            incoming_.push_back(std::move(incoming));
            if (!all)
                break;
        }
    }
    for (auto& ask : asks)
        send_(peer, QuarnChannelText, request(std::move(ask)));
}

void SimClipboard::receiveConfirm(const VexoPb_ClipboardFormatDataConfirm& confirm) {
    std::lock_guard lock(mutex_);
    // The program's answers carry no request id: level 2 repeats the ask's key, level 1 has one ask out.
    auto found = std::find_if(incoming_.begin(), incoming_.end(), [&](const Incoming& incoming) {
        // An entry that already has its blockKey is passed over, so a repeated confirm cannot
        // replace the key or count of a transfer under way.
        return !incoming.blockKey && (incoming.askKey.empty() || incoming.askKey == confirm.block_key());
    });
    if (found == incoming_.end())
        return;
    // A refused format is dropped and stays absent from formats_.
    if (confirm.err() != vexo_pb::CB_SUCCEEDED) {
        incoming_.erase(found);
        return;
    }
    found->blockKey = confirm.block_key();
    found->blockCount = confirm.block_count();
    // Needed here for a block count of 0: no block will follow to complete the entry, and the
    // format is stored as an empty string. It also may erase the entry, so found must not be used
    // afterwards.
    completeIfDone(*found);
}

// Call with mutex_ held. When the format is complete its entry is erased, which leaves the
// caller's reference dangling.
void SimClipboard::completeIfDone(Incoming& incoming) {
    // The count is -1 until the confirm arrives. Testing for that first keeps the cast from
    // turning it into a huge size.
    if (incoming.blockCount < 0 || incoming.blocks.size() != size_t(incoming.blockCount))
        return;
    std::string data;
    // The map is ordered by block id, so blocks that arrive as 2, 1, 3 are still joined as 1, 2,
    // 3.
    for (const auto& [id, bytes] : incoming.blocks)
        data += bytes;
    formats_[incoming.formatId] = std::move(data);
    // Copied out first because incoming refers to an element of the vector that erase_if shifts
    // and shortens.
    const uint32_t formatId = incoming.formatId;
    std::erase_if(incoming_, [&](const Incoming& candidate) { return candidate.formatId == formatId; });
}

void SimClipboard::receiveBlock(uint32_t peer, const VexoPb_RpcRequest& rpc) {
    const auto& block = rpc.clip_request().data_block();
    bool refuse = false;
    bool withhold = false;
    {
        std::lock_guard lock(mutex_);
        // Noted before any check, so refused blocks and blocks with an unknown key are listed too.
        receivedBlockIds_.push_back(block.block_id());
        // With refusesBlocksFrom_ at 3, blocks 1 and 2 are accepted and 3 onwards refused; when
        // unset, nothing is refused.
        refuse = refusesBlocksFrom_ && block.block_id() >= *refusesBlocksFrom_;
        withhold = withholdsBlockConfirms_;
        auto found = std::find_if(incoming_.begin(), incoming_.end(), [&](const Incoming& incoming) {
            return incoming.blockKey && *incoming.blockKey == block.block_key();
        });
        if (found != incoming_.end() && !refuse && block.block_id() >= 1 && block.block_id() <= found->blockCount) {
            // emplace keeps the first bytes for an id, so a block sent twice is neither counted
            // nor joined twice.
            found->blocks.emplace(block.block_id(), block.data());
            completeIfDone(*found);
        }
    }
    // Withholding silences only the confirm; the bytes above have been kept all the same.
    if (!withhold) {
        VexoPb_ClipboardResponse response;
        auto* confirm = response.mutable_data_block_confirm();
        confirm->set_block_key(block.block_key());
        confirm->set_block_id(block.block_id());
        confirm->set_err(refuse ? vexo_pb::CB_FAILED : vexo_pb::CB_SUCCEEDED);
        send_(peer, QuarnChannelText, answer(rpc, response));
    }
    // At level 1 the block that completes a format empties incoming_, and this call sends the next
    // ask.
    askNext(peer);
}

void SimClipboard::answerAsk(uint32_t peer, const VexoPb_RpcRequest& rpc) {
    const auto& ask = rpc.clip_request().format_data_ask();
    std::optional<std::string> data;
    std::string key;
    {
        std::lock_guard lock(mutex_);
        if (withholdsAskAnswers_)
            return;
        const auto found = formats_.find(ask.format_id());
        // A refusal and a format that is not held look alike to the program: CB_FAILED, an empty
        // key and a block count of 0. The bytes are copied so that a new copy on the device cannot
        // change them while blocks go out.
        if (!refusesAsks_ && found != formats_.end())
            data = found->second;
        // Level 2 repeats the key of the ask. Below it, nextKey_ at 5 and format 13 give "5_13".
        // level_ runs under mutex_ here, so that callback must not call a method of this object
        // that locks.
        key = level_() >= 2     ? ask.block_key()
              : sendsEmptyKeys_ ? std::string()
                                : std::to_string(nextKey_++) + "_" + std::to_string(ask.format_id());
    }
    VexoPb_ClipboardResponse response;
    auto* confirm = response.mutable_format_data_confirm();
    confirm->set_err(data ? vexo_pb::CB_SUCCEEDED : vexo_pb::CB_FAILED);
    confirm->set_block_key(data ? key : std::string());
    confirm->set_block_count(data ? ClipboardProtocol::blockCount(data->size()) : 0);
    // The confirm goes ahead of the blocks because it brings the key and count they are matched
    // against. response is passed as a copy, so confirm can still be read in the loop below.
    send_(peer, QuarnChannelText, answer(rpc, response));
    if (!data)
        return;
    for (int32_t id = 1; id <= confirm->block_count(); ++id) {
        VexoPb_ClipboardRequest block;
        auto* dataBlock = block.mutable_data_block();
        dataBlock->set_block_key(key);
        dataBlock->set_block_id(id);
        const auto bytes = ClipboardProtocol::block(*data, id);
        dataBlock->set_data(bytes.data(), bytes.size());
        send_(peer, QuarnChannelText, request(std::move(block)));
    }
}

// Returns a copy, so the caller can go through it without the lock while messages keep arriving.
std::map<uint32_t, std::string> SimClipboard::formats() const {
    std::lock_guard lock(mutex_);
    return formats_;
}

std::vector<std::string> SimClipboard::receivedTexts() const {
    std::lock_guard lock(mutex_);
    return receivedTexts_;
}

std::vector<int32_t> SimClipboard::receivedBlockIds() const {
    std::lock_guard lock(mutex_);
    return receivedBlockIds_;
}

void SimClipboard::setRefusesAsks(bool refuses) {
    std::lock_guard lock(mutex_);
    refusesAsks_ = refuses;
}

void SimClipboard::setSendsEmptyKeys(bool empty) {
    std::lock_guard lock(mutex_);
    sendsEmptyKeys_ = empty;
}

void SimClipboard::setWithholdsAskAnswers(bool withholds) {
    std::lock_guard lock(mutex_);
    withholdsAskAnswers_ = withholds;
}

void SimClipboard::setRefusesBlocksFrom(std::optional<int32_t> blockId) {
    std::lock_guard lock(mutex_);
    refusesBlocksFrom_ = blockId;
}

void SimClipboard::setWithholdsBlockConfirms(bool withholds) {
    std::lock_guard lock(mutex_);
    withholdsBlockConfirms_ = withholds;
}
