/*
 * Moves content between the local pasteboard and the peer's formats, and tells the user's changes
 * from its own writes. Reads for the peer fetch and convert on a worker; content from the peer
 * passes through handleWindowsData, and writeMultiContent gathers the conversions into one
 * pasteboard item. Change detection compares the pasteboard's count with changeCount_, the last
 * count dealt with. writeOwnItems and clearOwnContents note the count they leave in
 * ownChangeCount_, so that checkForChangesInPasteboard passes over it once.
 */
#include "Common/Clipboard/Tool/ClipboardAbility.h"

#include "Common/Clipboard/Model/ClipboardFormatMapping.h"
#include "Common/Clipboard/Tool/ClipboardHtmlConversion.h"
#include "Common/Clipboard/Tool/ClipboardImageConversion.h"
#include "Common/Clipboard/Tool/ClipboardTextConversion.h"
#include "Common/Log/Log.h"
#include "Platform/Pasteboard.h"
#include "Platform/ProgramExit.h"

#include <algorithm>

using Mac = ClipboardRichTextFormatMacSupportType;

namespace {

using Converted = ClipboardAbility::Converted;

// Gives conversions finished on the calling thread the same promise type as those from offMain, so
// callers need not tell them apart.
Converted settled(std::optional<std::string> value) {
    return Converted::fulfilled(std::move(value));
}

// Image work belongs on the global queue; the result settles the promise from there. Work that ends after the
// program began to end settles nothing: its promise is abandoned with the program.
Converted offMain(std::function<std::optional<std::string>()> work) {
    auto [promise, resolver] = Converted::pending();
    DispatchQueue::global().async([work = std::move(work), resolver] {
        auto result = work();
        if (const auto pass = ProgramExit::enter())
            resolver.fulfill(std::move(result));
    });
    return promise;
}

// Data for the peer, shared by the answer and its upload. A large copy's last holder may be the main thread, when
// the upload ends: freeing hundreds of megabytes there would freeze every window, so that is left to a worker.
std::shared_ptr<const std::string> sharedForPeer(std::string data) {
    // A copy of 4194303 bytes is freed wherever its last holder lets go; from 4194304 bytes on,
    // the deleter below chooses the thread.
    constexpr size_t kFreedOffMain = 4 * 1024 * 1024;
    if (data.size() < kFreedOffMain)
        return std::make_shared<const std::string>(std::move(data));
    return std::shared_ptr<const std::string>(new std::string(std::move(data)), [](const std::string* bytes) {
        if (DispatchQueue::isMainThread())
            DispatchQueue::global().async([bytes] { delete bytes; });
        else
            delete bytes;
    });
}

} // namespace

std::shared_ptr<ClipboardAbility> ClipboardAbility::make(std::shared_ptr<Pasteboard> pasteboard) {
    // Shared ownership is required: writeMultiContent relies on weak_from_this, which would never
    // lock for an object that no shared_ptr owns.
    return std::shared_ptr<ClipboardAbility>(new ClipboardAbility(std::move(pasteboard)));
}

ClipboardAbility::ClipboardAbility(std::shared_ptr<Pasteboard> pasteboard) : pasteboard_(std::move(pasteboard)) {
    // Takes the present count as the baseline, so content already on the pasteboard is not
    // reported as a change.
    changeCount_ = currentChangeCount();
}

int64_t ClipboardAbility::currentChangeCount() const {
    // Without a pasteboard the count stays 0, equal to the baseline, and no change is ever
    // reported.
    return pasteboard_ ? pasteboard_->changeCount() : 0;
}

std::optional<std::string> ClipboardAbility::readString() const {
    auto text = pasteboard_ ? pasteboard_->string() : std::nullopt;
    if (!text || text->empty())
        return std::nullopt;
    Log::info("粘贴板-读取字符串-长度:" + std::to_string(text->size()));
    return text;
}

void ClipboardAbility::writeString(const std::string& text) {
    if (text.empty() || !pasteboard_)
        return;
    Log::info("粘贴板-写入字符串-长度:" + std::to_string(text.size()));
    // Goes through writeOwnItems so that the next change check does not take this text for a copy
    // made by the user.
    writeOwnItems({PasteboardItem{{{std::string(PasteboardType::utf8PlainText), text}}}});
}

std::optional<std::string> ClipboardAbility::readContent(Mac type) const {
    auto data = pasteboard_ ? pasteboard_->data(rawValue(type)) : std::nullopt;
    Log::info("粘贴板-富文本版本-读本地内容-类型:" + std::string(rawValue(type)) + "-" +
              std::to_string(data ? data->size() : 0));
    return data;
}

Promise<std::optional<std::string>> ClipboardAbility::readStringOffMain() const {
    // The type list is looked at first: when no item offers UTF-8 text, the promise settles at
    // once and no worker is used.
    const auto items = pasteboard_ ? pasteboard_->itemTypes() : nullptr;
    const bool holdsText =
        items && std::any_of(items->begin(), items->end(), [](const auto& types) {
            return std::find(types.begin(), types.end(), PasteboardType::utf8PlainText) != types.end();
        });
    if (!holdsText)
        return settled(std::nullopt);
    // dataReading is called on this thread; only the callable it returns runs on the worker.
    return offMain([reading = pasteboard_->dataReading(PasteboardType::utf8PlainText)]() -> std::optional<std::string> {
        auto text = reading().bytes;
        if (!text || text->empty())
            return std::nullopt;
        // The pass guards the log alone. The text is returned either way, and offMain decides
        // separately whether the promise may still settle.
        if (const auto pass = ProgramExit::enter())
            Log::info("粘贴板-读取字符串-长度:" + std::to_string(text->size()));
        return text;
    });
}

ClipboardAbility::ReadForPeer ClipboardAbility::readContentForPeer(Mac type) {
    using Shared = std::shared_ptr<const std::string>;
    if (!pasteboard_)
        return ReadForPeer::fulfilled({});
    auto [promise, resolver] = ReadForPeer::pending();
    // A picture copied as PNG or JPEG is re-encoded as TIFF before its conversion; a large text arrives in pieces
    // and is converted to UTF-16: all of it on the worker.
    DispatchQueue::global().async([reading = pasteboard_->dataReading(rawValue(type)), type, resolver] {
        // tooLarge is handed on unchanged with the result, whether or not there is data to
        // convert.
        auto [data, tooLarge] = reading();
        // A large copy may still be arriving or converting when the program begins to end: the log is gone then,
        // and the promise is abandoned with the program.
        if (const auto pass = ProgramExit::enter()) {
            Log::info("粘贴板-富文本版本-读本地内容-类型:" + std::string(rawValue(type)) + "-" +
                      std::to_string(data ? data->size() : 0));
            if (data && !data->empty())
                Log::info("粘贴板-转换mac的数据-macType:" + std::string(rawValue(type)));
        }
        Shared result;
        // Nothing, or nothing but an empty answer from an owner that gave up: never a copy to confirm.
        if (data && !data->empty()) {
            // Stays unset for a type without a conversion or when a conversion fails. Text and
            // HTML then go out as the bytes that were read, while a failed Tiff clears data to
            // shut off that fallback.
            std::optional<std::string> converted;
            switch (type) {
            case Mac::PlainText:
            case Mac::Utf8PlainText:
            case Mac::Utf16PlainText:
                converted = ClipboardTextConversion::convertTextToWindow(*data, type);
                break;
            case Mac::Html:
                converted = ClipboardHtmlConversion::convertHtmlToWindow(*data);
                break;
            case Mac::Tiff:
                // A picture that does not convert has nothing to send.
                converted = ClipboardImageConversion::convertTIFFToCFDIB(*data);
                if (!converted)
                    data->clear();
                break;
            case Mac::FileUrl:
            case Mac::unknown:
                break;
            }
            // A conversion that yields zero bytes counts as none and also falls back to the bytes
            // read.
            if (converted && !converted->empty())
                result = sharedForPeer(std::move(*converted));
            else if (!data->empty())
                result = sharedForPeer(std::move(*data));
        }
        // Asked for again because the program may have begun to end while the conversion ran; the
        // earlier pass covered only the logging.
        if (const auto pass = ProgramExit::enter())
            resolver.fulfill(ForPeer{std::move(result), tooLarge});
    });
    return promise;
}

std::optional<std::vector<std::string>> ClipboardAbility::readAllFileUrl() const {
    const auto urls = readAllFileUrlShared();
    if (!urls)
        return std::nullopt;
    return *urls;
}

// Callers can tell three outcomes apart: null for a missing or empty pasteboard, an empty list for
// content without files, and otherwise the URLs that are not empty. The list may be the very one
// fileUrls returned, so it is copied before anything is removed from it.
std::shared_ptr<const std::vector<std::string>> ClipboardAbility::readAllFileUrlShared() const {
    if (!pasteboard_)
        return nullptr;
    auto urls = pasteboard_->fileUrls();
    if (!urls)
        urls = std::make_shared<const std::vector<std::string>>();
    // Copied only when there is an empty one to leave out.
    const auto isEmpty = [](const std::string& url) { return url.empty(); };
    if (std::any_of(urls->begin(), urls->end(), isEmpty)) {
        auto kept = std::make_shared<std::vector<std::string>>(*urls);
        std::erase_if(*kept, isEmpty);
        urls = std::move(kept);
    }
    // An empty pasteboard has no item list at all; one without files has an empty list of them.
    if (urls->empty() && !pasteboard_->itemTypes())
        return nullptr;
    return urls;
}

void ClipboardAbility::writeAllFileUrl(const std::vector<std::string>& urls) {
    if (urls.empty() || !pasteboard_)
        return;
    std::vector<PasteboardItem> items;
    // Each URL becomes an item of its own, whereas the formats of a rich text copy share a single
    // item.
    for (const auto& url : urls)
        items.push_back(PasteboardItem{{{std::string(PasteboardType::fileUrl), url}}});
    // ownChangeCount_ is not touched here, so the next check judges this write by its URLs: a list
    // with kPlaceholderMarker in it is passed over, another counts as a change.
    pasteboard_->writeItems(items);
}

void ClipboardAbility::clearContents() {
    Log::info("粘贴板-清空粘贴板");
    if (pasteboard_)
        pasteboard_->clearContents();
}

// Unlike clearContents, this records the resulting count, so the clearing is not reported as a
// change.
void ClipboardAbility::clearOwnContents() {
    if (!pasteboard_)
        return;
    clearContents();
    ownChangeCount_ = pasteboard_->changeCount();
}

// Callers must have checked pasteboard_, which is used here without a test. The count is read
// after the write, since only then does it include that write.
void ClipboardAbility::writeOwnItems(const std::vector<PasteboardItem>& items) {
    pasteboard_->writeItems(items);
    ownChangeCount_ = pasteboard_->changeCount();
}

// Say changeCount_ is 7 and an own write leaves 8 in both the pasteboard and ownChangeCount_: the
// next check stores 8, clears the mark and returns false. If the user copies before that check,
// the count is 9, matches neither value, and the change is reported unless a placeholder URL is
// found.
bool ClipboardAbility::checkForChangesInPasteboard() {
    const int64_t count = currentChangeCount();
    if (count == changeCount_)
        return false;
    if (ownChangeCount_ && *ownChangeCount_ == count) {
        ownChangeCount_.reset();
        changeCount_ = count;
        Log::verbose("粘贴板-当前粘贴有变化-粘贴板在写");
        return false;
    }
    if (const auto urls = readAllFileUrlShared()) {
        for (const auto& url : *urls) {
            // One marked URL is enough to pass over the whole change, and storing the count keeps
            // it from being examined again.
            if (url.find(kPlaceholderMarker) != std::string::npos) {
                Log::verbose("粘贴板-当前粘贴有变化-粘贴板被写入空文件");
                changeCount_ = count;
                return false;
            }
        }
    }
    Log::verbose("粘贴板-当前粘贴有变化-粘贴板:" + std::to_string(count) + "-" + std::to_string(changeCount_));
    // Stored before returning, so one change is reported once however often the check runs.
    changeCount_ = count;
    return true;
}

// Keeps one inner list per pasteboard item, even for an item without types, so a list's position
// equals the index in its entries.
std::optional<std::vector<std::vector<ClipboardItemData>>> ClipboardAbility::getNowChanges() const {
    const auto items = pasteboard_ ? pasteboard_->itemTypes() : nullptr;
    if (!items || items->empty())
        return std::nullopt;
    // A copied folder lists one item per file: the per-type lines are only made when they are written.
    const bool logged = (Log::levelMask() & uint32_t(LogLevel::verbose)) != 0;
    std::vector<std::vector<ClipboardItemData>> changes;
    changes.reserve(items->size());
    for (size_t index = 0; index < items->size(); ++index) {
        auto& list = changes.emplace_back();
        for (const auto& type : (*items)[index]) {
            if (logged)
                Log::verbose("粘贴板-当前变化-类型:" + type);
            list.push_back(ClipboardItemData{index, type});
        }
    }
    return changes;
}

// Lists a type only under the first item that offers it. Items {A, B}, {A} and {B, C} give {A, B}
// and {C}: the second item leaves no list, so C sits at position 1 while its entry carries index
// 2. Use the entry's index, not the position, to find the item.
std::optional<std::vector<std::vector<ClipboardItemData>>> ClipboardAbility::getNowChangesFirstSeen() const {
    const auto items = pasteboard_ ? pasteboard_->itemTypes() : nullptr;
    if (!items || items->empty())
        return std::nullopt;
    const bool logged = (Log::levelMask() & uint32_t(LogLevel::verbose)) != 0;
    // The views point into the strings of items, so seen must not be used beyond its lifetime.
    std::vector<std::string_view> seen;
    std::vector<std::vector<ClipboardItemData>> changes;
    for (size_t index = 0; index < items->size(); ++index) {
        std::vector<ClipboardItemData> list;
        for (const auto& type : (*items)[index]) {
            if (std::find(seen.begin(), seen.end(), type) != seen.end())
                continue;
            seen.push_back(type);
            if (logged)
                Log::verbose("粘贴板-当前变化-类型:" + type);
            list.push_back(ClipboardItemData{index, type});
        }
        if (!list.empty())
            changes.push_back(std::move(list));
    }
    return changes;
}

// Text and HTML are converted before this returns and fall back to the original bytes on failure;
// a Tiff is converted on the global queue and gives nothing on failure.
ClipboardAbility::Converted ClipboardAbility::handleMacData(Mac type, std::shared_ptr<const std::string> data) {
    Log::info("粘贴板-转换mac的数据-macType:" + std::string(rawValue(type)));
    if (!data)
        return settled(std::nullopt);
    switch (type) {
    case Mac::PlainText:
    case Mac::Utf8PlainText:
    case Mac::Utf16PlainText: {
        auto converted = ClipboardTextConversion::convertTextToWindow(*data, type);
        return settled(converted ? std::move(converted) : std::optional<std::string>(*data));
    }
    case Mac::Html: {
        auto converted = ClipboardHtmlConversion::convertHtmlToWindow(*data);
        return settled(converted ? std::move(converted) : std::optional<std::string>(*data));
    }
    case Mac::Tiff:
        return offMain([data] { return ClipboardImageConversion::convertTIFFToCFDIB(*data); });
    case Mac::FileUrl:
    case Mac::unknown:
        break;
    }
    return settled(*data);
}

ClipboardAbility::Converted ClipboardAbility::handleWindowsData(ClipboardFormatKind windowsType, Mac macType,
                                                                std::shared_ptr<const std::string> data) {
    Log::info("粘贴板-转换win的数据-windowsType:" + std::string(ClipboardFormatMapping::rawValue(windowsType)) + "-" +
              std::string(rawValue(macType)));
    if (!data)
        return settled(std::nullopt);
    switch (windowsType) {
    case ClipboardFormatKind::text8:
    case ClipboardFormatKind::unicodeText: {
        auto converted = ClipboardTextConversion::convertTextToMac(*data, windowsType, macType);
        return settled(converted ? std::move(converted) : std::optional<std::string>(*data));
    }
    case ClipboardFormatKind::html: {
        auto converted = ClipboardHtmlConversion::convertHtmlToMac(*data);
        return settled(converted ? std::move(converted) : std::optional<std::string>(*data));
    }
    case ClipboardFormatKind::bitmap:
        // A bitmap has no conversion for other types, so it is left out instead of being stored
        // unconverted under a type that does not match.
        if (macType != Mac::Tiff)
            return settled(std::nullopt);
        return offMain([data] { return ClipboardImageConversion::convertCFDIBToTIFF(*data); });
    default:
        break;
    }
    // Formats without a conversion pass through byte for byte.
    return settled(*data);
}

void ClipboardAbility::writeMultiContent(const std::vector<ClipboardOperationTaskResult>& list) {
    Log::verbose("粘贴板-粘贴板在写富文本-开始");
    struct Pending {
        Mac type;
        Converted converted;
    };
    // Shared with the continuation, which runs after this function has returned and still needs
    // the type of each entry.
    auto pending = std::make_shared<std::vector<Pending>>();
    for (const auto& result : list) {
        if (!result.resultData || !result.taskData->macTypeList)
            continue;
        // A result with two types makes two entries, each converted separately from the same
        // resultData.
        for (Mac type : *result.taskData->macTypeList)
            pending->push_back({type, handleWindowsData(result.taskData->windowsType, type, result.resultData)});
    }
    // With no usable result the pasteboard is left as it is; it is cleared only when there were
    // conversions and all of them came out empty.
    if (pending->empty())
        return;
    std::vector<Converted> promises;
    for (const auto& entry : *pending)
        promises.push_back(entry.converted);
    // One item, in one change, once the slowest conversion is done: a late image never counts as the user's.
    (void)when(promises).done(
        [weak = weak_from_this(), pending](const std::vector<std::optional<std::string>>& values) {
            auto self = weak.lock();
            if (!self || !self->pasteboard_)
                return;
            PasteboardItem item;
            // values follows the order of promises, which was filled from pending, so one index
            // finds both a value and its type. Failed or empty conversions are skipped, and the
            // remaining formats are still written.
            for (size_t index = 0; index < values.size(); ++index) {
                if (values[index] && !values[index]->empty())
                    item.representations.emplace_back(std::string(rawValue((*pending)[index].type)), *values[index]);
            }
            // Nothing of it could be taken: what the user copied before is gone all the same, so a paste never
            // inserts it in place of the peer's copy.
            if (item.representations.empty()) {
                self->clearOwnContents();
                return;
            }
            self->writeOwnItems({item});
            Log::verbose("粘贴板-粘贴板在写富文本-结束");
        });
}
