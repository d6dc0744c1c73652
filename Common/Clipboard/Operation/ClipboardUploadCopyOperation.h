#pragma once

#include "Common/Clipboard/Operation/ClipboardBaseOperation.h"
#include "Platform/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Sends one format's data to the peer in blocks of 131072 bytes, each only after the peer confirmed the one
// before. A block the text channel refuses is offered again every 0.03 s, for at most the 30 s an answer may
// take. Runs on the main queue; reports `success` or the first failure as a "multipleData" error.
class ClipboardUploadCopyOperation final : public ClipboardBaseOperation {
public:
    using ClipboardBaseOperation::ClipboardBaseOperation;

    static constexpr double kResendDelay = 0.03;
    static constexpr double kResendLimit = 30;
    // The session model (and so its RPC layer) is gone.
    static constexpr int kNoDelegateCode = 22203;
    static constexpr int kNoDataCode = 100004;

    // Bytes of block `index` (from 0); nothing outside the data.
    [[nodiscard]] std::optional<std::string_view> getCurrentData(int64_t index) const;

protected:
    void main() override;

private:
    struct Attempt;
    void requestSingleDataBlock();
    void channelResult(const std::shared_ptr<Attempt>& attempt, int code);
    void answer(const std::shared_ptr<Attempt>& attempt, const VexoPb_RpcResponse& response);
    void sendErrorCallBack(const Error& singleDataError);
    void sendSuccessCallBack();

    int64_t currentIndex_ = 0;
    std::string blockKey_;
    int64_t blockCount_ = 0;
    std::shared_ptr<const std::string> blockData_;
    // When the current block was first offered, on the dispatch clock.
    double blockStarted_ = 0;
};
