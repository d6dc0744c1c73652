#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The clipboard of a simulated device: formats by number (1, 8, 13, 3434 for HTML) to their bytes. At clipboard
// level 0 it exchanges raw UTF-8 text; at 1 and 2 it announces its copies, asks at once for every rich format the
// program announces (one at a time at level 1), and answers the program's asks in blocks of 131072 bytes. The
// hooks make it refuse or withhold answers. Messages arrive on the device's queue; the rest may be called from any
// thread.
// One entry of a file copy on the device: a path below the copied items ("Docs/x.txt"), its bytes, or a folder.
struct SimClipboardFile {
    std::string name;
    std::string bytes;
    bool folder = false;
};

class SimClipboard final {
public:
    // Stamped send to a peer (0: every peer) on a channel; raw bytes for level 0.
    using Send = std::function<int32_t(uint32_t peer, uint32_t channel, VexoPb_Message message)>;
    using SendText = std::function<int32_t(uint32_t peer, uint32_t channel, const std::string& text)>;

    SimClipboard(Send send, SendText sendText, std::function<int32_t()> level);

    // A clipboard request or answer of the program; false for any other message.
    bool handle(uint32_t peer, const VexoPb_Message& message);
    // Raw text on the text channel (level 0).
    void receiveText(const std::string& text);

    // Copied on the device: at level 0 the text of format 1 or 13 goes out raw, otherwise the formats are announced.
    void copy(std::map<uint32_t, std::string> formats);
    void copyText(const std::string& utf8);
    [[nodiscard]] std::map<uint32_t, std::string> formats() const;
    [[nodiscard]] std::vector<std::string> receivedTexts() const;
    // Block ids of the program's blocks, as they arrived.
    [[nodiscard]] std::vector<int32_t> receivedBlockIds() const;

    // ---- File copies (SimClipboard+Files.cpp)
    // Copied on the device: announced as 5656 and 7878; the list goes in segments numbered from 1, each after the
    // confirm of the one before; contents are answered from these bytes.
    void copyFiles(std::vector<SimClipboardFile> files);
    // Where the device pastes the program's file copies; none: it does not paste them.
    void setPasteFolder(std::optional<std::filesystem::path> folder);
    // Relative names written into the paste folder, once their last byte arrived.
    [[nodiscard]] std::vector<std::string> pastedFiles() const;
    [[nodiscard]] std::vector<VexoPb_ClipboardFileContentsRequest> contentsRequests() const;
    [[nodiscard]] std::vector<uint32_t> cancelledTasks() const;
    // Contents answers one byte short, or none at all.
    void setShortensContents(bool shortens);
    void setWithholdsContents(bool withholds);

    // Answers of the program's asks: CB_FAILED, or none at all.
    void setRefusesAsks(bool refuses);
    void setWithholdsAskAnswers(bool withholds);
    // Below level 2, confirms and blocks carry an empty key, as some devices send them.
    void setSendsEmptyKeys(bool empty);
    // Confirms of the program's blocks: CB_FAILED from this block id on, or none at all.
    void setRefusesBlocksFrom(std::optional<int32_t> blockId);
    void setWithholdsBlockConfirms(bool withholds);

private:
    struct Incoming {
        uint32_t formatId = 0;
        std::string askKey;
        std::optional<std::string> blockKey;
        int32_t blockCount = -1;
        std::map<int32_t, std::string> blocks;
    };

    void announceLocked(uint32_t peer);
    void receiveFormatList(uint32_t peer, const VexoPb_RpcRequest& request);
    void answerAsk(uint32_t peer, const VexoPb_RpcRequest& request);
    void receiveBlock(uint32_t peer, const VexoPb_RpcRequest& request);
    void receiveConfirm(const VexoPb_ClipboardFormatDataConfirm& confirm);
    void askNext(uint32_t peer);
    void completeIfDone(Incoming& incoming);
    VexoPb_Message request(VexoPb_ClipboardRequest clipRequest);
    bool handleFileRequest(uint32_t peer, const VexoPb_RpcRequest& rpc);
    bool handleFileResponse(uint32_t peer, const VexoPb_ClipboardResponse& response);
    void receiveFileListOffer(uint32_t peer, const VexoPb_RpcRequest& rpc);
    void answerListRequest(uint32_t peer, const VexoPb_RpcRequest& rpc);
    void sendSegment(uint32_t peer, uint32_t segment);
    void answerContents(uint32_t peer, const VexoPb_RpcRequest& rpc);
    void receiveSegment(uint32_t peer, const VexoPb_RpcRequest& rpc);
    void askNextContents(uint32_t peer);
    void receiveContents(uint32_t peer, const VexoPb_ClipboardFileContentsResponse& contents);
    VexoPb_Message answer(const VexoPb_RpcRequest& request, VexoPb_ClipboardResponse clipResponse);

    Send send_;
    SendText sendText_;
    std::function<int32_t()> level_;

    mutable std::mutex mutex_;
    std::map<uint32_t, std::string> formats_;
    std::vector<std::string> receivedTexts_;
    std::vector<int32_t> receivedBlockIds_;
    // Asks to send, and the formats on their way from the program.
    std::vector<uint32_t> toAsk_;
    std::vector<Incoming> incoming_;
    int64_t nextRequestId_ = 1000000;
    uint32_t nextKey_ = 1;
    bool refusesAsks_ = false;
    bool withholdsAskAnswers_ = false;
    bool sendsEmptyKeys_ = false;
    std::optional<int32_t> refusesBlocksFrom_;
    bool withholdsBlockConfirms_ = false;

    // The device's own file copy, and the program's copy it pastes.
    struct Paste {
        uint32_t taskId = 0;
        std::optional<uint32_t> segmentCount;
        std::map<uint32_t, std::vector<VexoPb_ClipboardFileDescriptor>> segments;
        std::vector<VexoPb_ClipboardFileDescriptor> list;
        size_t index = 0;
        uint64_t offset = 0;
        bool started = false;
    };
    std::vector<SimClipboardFile> files_;
    uint32_t filesTask_ = 0;
    std::optional<std::filesystem::path> pasteFolder_;
    std::optional<Paste> paste_;
    std::vector<std::string> pastedFiles_;
    std::vector<VexoPb_ClipboardFileContentsRequest> contentsRequests_;
    std::vector<uint32_t> cancelledTasks_;
    bool shortensContents_ = false;
    bool withholdsContents_ = false;
};
