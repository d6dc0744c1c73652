#pragma once

#include "Common/Clipboard/Model/ClipboardItemData.h"
#include "Common/Clipboard/Model/ClipboardRichTextFormatMacSupportType.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskResult.h"
#include "Platform/Promise.h"
#include "Proto/ClipboardProtocol.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Pasteboard;

// The only code of the clipboard exchange that reads or writes this computer's pasteboard: it tells a change of
// the user's from one of our own, lists the types of a new copy, writes a received copy, and dispatches every
// conversion between pasteboard data and the peer's formats. Used on the main thread; conversions of images run
// on the global queue and settle their promise from there. Contents never reach the log.
class ClipboardAbility final : public std::enable_shared_from_this<ClipboardAbility> {
public:
    using Converted = Promise<std::optional<std::string>>;

    // Takes the pasteboard's change count now: what it holds already is never announced by the poll.
    [[nodiscard]] static std::shared_ptr<ClipboardAbility> make(std::shared_ptr<Pasteboard> pasteboard);

    // The standard string, when there is a non-empty one.
    [[nodiscard]] std::optional<std::string> readString() const;
    // The same, read off the main thread: a large text takes seconds to arrive from its owner.
    [[nodiscard]] Promise<std::optional<std::string>> readStringOffMain() const;
    // A non-empty text becomes the only content: a change of our own, which the poll does not announce.
    void writeString(const std::string& text);
    [[nodiscard]] std::optional<std::string> readContent(ClipboardRichTextFormatMacSupportType type) const;
    // readContent() converted for the peer (handleMacData()); nothing when the type is absent or empty (a read
    // that gave up) or converts to nothing. Read and converted wholly off the main thread: a large text or picture
    // takes seconds. Shared, so that a large copy is never copied again on the main thread.
    struct ForPeer {
        std::shared_ptr<const std::string> data;
        // Nothing, because the picture is too large to be read here.
        bool tooLarge = false;
    };
    using ReadForPeer = Promise<ForPeer>;
    [[nodiscard]] ReadForPeer readContentForPeer(ClipboardRichTextFormatMacSupportType type);
    // Each item's file URL; items without one are skipped. Nothing when the pasteboard holds no items.
    [[nodiscard]] std::optional<std::vector<std::string>> readAllFileUrl() const;
    // The same list, shared rather than copied: a copy of 100,000 files is read on the main thread.
    [[nodiscard]] std::shared_ptr<const std::vector<std::string>> readAllFileUrlShared() const;
    // One item per URL, in one change; an empty list changes nothing.
    void writeAllFileUrl(const std::vector<std::string>& urls);
    void clearContents();
    // A received copy: every result with data, converted to each of its task's pasteboard types, lands as one item
    // in one change of our own once every conversion has settled; when data arrived but no conversion gives
    // anything, the pasteboard is left empty, also a change of our own. Callable from any thread.
    void writeMultiContent(const std::vector<ClipboardOperationTaskResult>& list);

    // True once for every change since the last check that is neither ours nor a pasteboard holding a paste
    // placeholder. Reads the change count and, only when it moved, the file URLs.
    [[nodiscard]] bool checkForChangesInPasteboard();
    // The types of every item (an item without types gives an empty list); nothing for an empty pasteboard.
    [[nodiscard]] std::optional<std::vector<std::vector<ClipboardItemData>>> getNowChanges() const;
    // getNowChanges() without what an earlier item already listed: each type once, where it first appears, and
    // no list for an item that adds nothing. What the offer is made of, in the same order; a copied folder of
    // 100,000 files gives one list, not 100,000.
    [[nodiscard]] std::optional<std::vector<std::vector<ClipboardItemData>>> getNowChangesFirstSeen() const;
    // The pasteboard's change count now.
    [[nodiscard]] int64_t currentChangeCount() const;

    // Local data for the peer; a text or HTML conversion that yields nothing passes the input on.
    [[nodiscard]] Converted handleMacData(ClipboardRichTextFormatMacSupportType type,
                                          std::shared_ptr<const std::string> data);
    // Peer data for one pasteboard type; a bitmap is only ever written as TIFF.
    [[nodiscard]] Converted handleWindowsData(ClipboardFormatKind windowsType,
                                              ClipboardRichTextFormatMacSupportType macType,
                                              std::shared_ptr<const std::string> data);

    // Placeholder files of a remote file copy carry this in their names.
    static constexpr std::string_view kPlaceholderMarker = ".dorvane_";

private:
    explicit ClipboardAbility(std::shared_ptr<Pasteboard> pasteboard);
    void writeOwnItems(const std::vector<struct PasteboardItem>& items);
    void clearOwnContents();

    std::shared_ptr<Pasteboard> pasteboard_;
    int64_t changeCount_ = 0;
    // The count right after our latest write; the check takes it as seen without announcing it.
    std::optional<int64_t> ownChangeCount_;
};
