#pragma once

#include "Common/Clipboard/Operation/ClipboardBaseOperation.h"
#include "Platform/Error.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Fetches one format of a peer's copy: asks for it, learns the block key and count from the confirm, and collects
// the peer's blocks until every id from 1 to the count has arrived (a repeated id or a late block is dropped).
// Runs on the main queue; reports `successWithData` with the joined bytes, or `failed`.
class ClipboardReceiveCopyOperation final : public ClipboardBaseOperation {
public:
    using ClipboardBaseOperation::ClipboardBaseOperation;

    // A peer may announce at most 2048 blocks (256 MiB) for one format.
    static constexpr int32_t kMaxBlockCount = 2048;
    // Silence this long after the confirm or the latest block fails the format.
    static constexpr double kBlockTimeout = 30;
    static constexpr int kNoDelegateCode = 22203;
    static constexpr int kTooLargeCode = 100004;
    static constexpr int kSilenceCode = 100004;

    // A block of the peer, from the receive queue's dispatch (main thread).
    void receiveDataBlock(const VexoPb_ClipboardDataBlock& dataBlock);

protected:
    void main() override;

private:
    void handleDataAsk(const VexoPb_ClipboardFormatDataConfirm& dataConfirm);
    // A rejected ask, logged as handed on, then the failure.
    void askFailed(const Error& error);
    void checkIsComplete();
    void armSilenceTimer();
    void sendErrorCallBack(const Error& error);
    void sendSuccessCallBack();

    std::optional<std::string> blockKey_;
    std::optional<int32_t> blockCount_;
    std::map<int32_t, std::string> blocks_;
    uint64_t silenceGeneration_ = 0;
};
