#pragma once

#include "Common/Clipboard/Operation/ClipboardBaseOperation.h"
#include "Platform/Error.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <memory>

// Downloads one file of a pasted remote copy: one contents request at a time, in pieces of 358400 bytes, each
// piece handed to the operation delegate and written before the next is asked for, between the write steps start
// and end. A send the channel refuses is offered again every 0.03 s until taken or cancelled; a cancel that finds a
// piece waiting for the disk ends the file at once. Main queue.
class ClipboardFileReceiveCopyOperation final : public ClipboardBaseOperation {
public:
    using ClipboardBaseOperation::ClipboardBaseOperation;

    static constexpr double kResendDelay = 0.03;
    static constexpr int kCancelledCode = 100009;
    // A piece of another length than asked would shift every later byte.
    static constexpr int kWrongLengthCode = 100010;
    static constexpr int kNoDelegateCode = 22203;

    [[nodiscard]] uint64_t currentOffset() const { return currentOffset_; }
    [[nodiscard]] uint32_t getRequestFileSize() const;
    [[nodiscard]] bool checkOffsetIsEnd() const;
    [[nodiscard]] bool checkIsEmptyFile() const;

protected:
    void main() override;
    void didCancel() override;

private:
    struct Attempt;

    void requestSingleFileContents();
    void channelResult(const std::shared_ptr<Attempt>& attempt, int code);
    void answer(const std::shared_ptr<Attempt>& attempt, const VexoPb_RpcResponse& response);
    void increaseFileOffset();
    void pieceWritten();
    // Cancelled while a piece waits for the disk: the file ends now.
    void endWaitingForDisk();
    void sendWriteStep(ClipboardOperationWriteFileStep step);
    // False when nobody took the piece: nothing will tell that it was written.
    bool sendSuccessDataCallBack(std::shared_ptr<const std::string> data, uint64_t offset,
                                 std::function<void()> written = {});
    void sendSuccessCallBack();
    void sendErrorCallBack(const Error& error);

    uint64_t currentOffset_ = 0;
    uint64_t attempts_ = 0;
    bool waitingForDisk_ = false;
};
