#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstdint>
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

    // Answers of the program's asks: CB_FAILED, or none at all.
    void setRefusesAsks(bool refuses);
    void setWithholdsAskAnswers(bool withholds);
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
    std::optional<int32_t> refusesBlocksFrom_;
    bool withholdsBlockConfirms_ = false;
};
