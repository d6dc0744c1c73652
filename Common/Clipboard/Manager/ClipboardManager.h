#pragma once

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Clipboard/Model/ClipboardFileReceiveCopyModel.h"
#include "Common/Clipboard/Model/ClipboardFileUploadCopyModel.h"
#include "Common/Clipboard/Model/ClipboardReceiveCopyModel.h"
#include "Common/Clipboard/Model/ClipboardSupportFlag.h"
#include "Common/Clipboard/Model/ClipboardUploadCopyModel.h"
#include "Common/Clipboard/Operation/ClipboardOperationDelegate.h"
#include "Common/Clipboard/Operation/ClipboardOperationQueue.h"
#include "Common/Clipboard/Tool/ClipboardAbility.h"
#include "Platform/NotificationToken.h"
#include "Platform/Timer.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

class ClipboardFileReceiveCopyProcess;
class ClipboardFileUploadCopyProcess;
class Pasteboard;

// The clipboard side of one control session: it announces the changes of this computer's pasteboard to the peer
// (as a format list, or as plain text to a peer without the clipboard protocol), answers the peer's asks, and
// writes the peer's copies. It reaches the session only through its delegate. Main thread, apart from the
// operation results, which may arrive from the operations' threads.
class ClipboardManager final : public ClipboardOperationDelegate,
                               public ClipboardFileReceiveCopyModelDelegate,
                               public std::enable_shared_from_this<ClipboardManager> {
public:
    // The control window polls the pasteboard this often while it is the key window.
    static constexpr double timerInterval = 0.2;

    // On the general pasteboard unless another is given; what it holds now is not announced by the poll.
    [[nodiscard]] static std::shared_ptr<ClipboardManager> make(std::shared_ptr<Pasteboard> pasteboard = nullptr);
    ~ClipboardManager() override;

    // The session model sets itself right after making the manager, before anything else uses it.
    void setManagerDelegate(std::weak_ptr<ClipboardDelegate> delegate) { managerDelegate_ = std::move(delegate); }
    [[nodiscard]] std::shared_ptr<ClipboardDelegate> managerDelegate() const { return managerDelegate_.lock(); }
    // The peer's level now; `SimpleText` before the echo answer.
    [[nodiscard]] ClipboardSupportFlag peerLevel() const;

    // The poll timer, owned here and set and cleared by the control window.
    [[nodiscard]] Timer* timer() const { return timer_.get(); }
    void setTimer(std::unique_ptr<Timer> timer) { timer_ = std::move(timer); }
    // A repeating timer of `timerInterval` that polls this manager for as long as both live.
    [[nodiscard]] std::unique_ptr<Timer> makePollTimer();

    // The poll: announces a change that is neither ours nor a paste placeholder.
    void checkForChangesInPasteboard();
    // Announces what the pasteboard holds now, once (the peer has just connected).
    void sendCurrentClipboard();

    // Plain text of a peer without the clipboard protocol: written while the control window is key.
    void receiveSimpleText(const std::string& text);
    // Raw text from the text channel: taken only from a peer at level 0, and only with a device id.
    void receiveRawText(const std::string& text);
    // One clipboard request of the peer, by its case.
    void dispatchClipRequest(const VexoPb_ClipboardRequest& request);
    void receiveFormatListRequest(const VexoPb_ClipboardFormatListRequest& request);
    void receiveRichTextFormatFormatDataAsk(const VexoPb_ClipboardFormatDataAsk& dataAsk);
    void receiveDataBlock(const VexoPb_ClipboardDataBlock& dataBlock);
    // The control window closes: the device's paste windows close and its placeholder leaves the pasteboard.
    void closeAllWindow();

    // ---- Copied files (ClipboardManager+Files.cpp)
    // The peer pastes files copied here: answered only while the pasteboard still holds the announced copy.
    void receiveFileDescriptorListRequest(const VexoPb_ClipboardFileDescriptorListRequest& request);
    void receiveFileContentsRequest(const VexoPb_ClipboardFileContentsRequest& request);
    void receiveFileUploadCopyCancelRequest(const VexoPb_ClipboardFileCancelRequest& request);
    void receiveFileDescriptorSegment(const VexoPb_ClipboardFileDescriptorSegment& request);
    void prepareForPaste(uint32_t taskID);
    // A paste-progress window closed: an unfinished paste is cancelled on both sides and its data dropped.
    void closeReceiveFileAll(uint32_t taskID);
    // The control window closes: the placeholder watch ends.
    void stopWatchingPaste();

    std::optional<std::string> fileReceiveDeviceId() override;
    void fileReceiveUserDidPaste(uint32_t taskID, const std::string& folder) override;
    void fileReceiveProgress(uint32_t taskID, const ClipboardFileReceiveCopyTaskProcessData& processData) override;
    void fileReceiveTaskFinish(uint32_t taskID, ClipboardFileReceiveCopyState state) override;
    void fileReceiveWatchLimited() override;
    void fileReceivePasteUnwatched() override;

    [[nodiscard]] ClipboardFileUploadCopyModel& fileUploadModel();
    [[nodiscard]] ClipboardFileUploadCopyProcess& fileUploadProcess();
    [[nodiscard]] ClipboardFileReceiveCopyModel& fileReceiveModel();
    [[nodiscard]] ClipboardFileReceiveCopyProcess& fileReceiveProcess();
    [[nodiscard]] ClipboardOperationQueue& fileUploadCopyOperationQueue();
    [[nodiscard]] ClipboardOperationQueue& fileReceiveCopyOperationQueue();

    void operationDidFinish(const ClipboardOperationTaskResult& result) override;
    void operationWriteFileStep(const ClipboardOperationTaskWriteFileResult& result) override;

    [[nodiscard]] ClipboardAbility& clipboardAbility() { return *clipboardAbility_; }
    [[nodiscard]] ClipboardUploadCopyModel& uploadCopyModel() { return uploadCopyModel_; }
    [[nodiscard]] ClipboardReceiveCopyModel& receiveCopyModel() { return receiveCopyModel_; }
    [[nodiscard]] ClipboardOperationQueue& receiveCopyOperationQueue();
    [[nodiscard]] ClipboardOperationQueue& uploadCopyOperationQueue();

private:
    ClipboardManager() = default;

    void sendFormatListRequest();
    void sendSimpleText();
    void answerDataAsk(const VexoPb_ClipboardFormatDataAsk& dataAsk,
                       std::shared_ptr<const std::vector<ClipboardRichTextFormatMacSupportType>> types, size_t next,
                       bool tooLarge);
    void successResponse(const VexoPb_ClipboardFormatDataAsk& dataAsk, ClipboardRichTextFormatMacSupportType type,
                         std::shared_ptr<const std::string> data);
    void failedResponse(const VexoPb_ClipboardFormatDataAsk& dataAsk);
    void handleReceiveCopy(const ClipboardOperationTaskResult& result);
    void sendFileDescriptorListResponse(const VexoPb_ClipboardFileDescriptorListRequest& request);
    void receiveFileListOffer(const VexoPb_ClipboardFormatListRequest& request);
    void sendCancelRequest(uint32_t taskID);
    // A pasted task's folders and downloads, once its disk has room for it.
    void startReceiveDownloads(uint32_t taskID, const std::string& folder,
                               const ClipboardFileReceiveCopyModel::Tasks& tasks);
    [[nodiscard]] bool holdsAnnouncedFiles() const;

    // What the latest format list offered, and the pasteboard's change count it was taken from: only that is
    // served, and only while the pasteboard still holds it.
    struct Offer {
        std::set<uint32_t> formatIds;
        int64_t changeCount = -1;
    };

    std::weak_ptr<ClipboardDelegate> managerDelegate_;
    std::unique_ptr<Timer> timer_;
    std::shared_ptr<ClipboardAbility> clipboardAbility_;
    ClipboardUploadCopyModel uploadCopyModel_;
    ClipboardReceiveCopyModel receiveCopyModel_;
    std::unique_ptr<ClipboardOperationQueue> receiveCopyOperationQueue_;
    std::unique_ptr<ClipboardOperationQueue> uploadCopyOperationQueue_;
    Offer offer_;
    std::shared_ptr<ClipboardFileUploadCopyModel> fileUploadModel_;
    std::shared_ptr<ClipboardFileUploadCopyProcess> fileUploadProcess_;
    std::shared_ptr<ClipboardFileReceiveCopyModel> fileReceiveModel_;
    std::unique_ptr<ClipboardFileReceiveCopyProcess> fileReceiveProcess_;
    std::unique_ptr<ClipboardOperationQueue> fileUploadCopyOperationQueue_;
    std::unique_ptr<ClipboardOperationQueue> fileReceiveCopyOperationQueue_;
    std::optional<NotificationToken> windowCloseToken_;
};
