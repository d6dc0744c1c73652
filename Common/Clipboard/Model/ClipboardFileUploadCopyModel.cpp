#include "Common/Clipboard/Model/ClipboardFileUploadCopyModel.h"

#include "Common/Log/Log.h"
#include "Common/Tools/FileNameText.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/DispatchQueue.h"
#include "Platform/ProgramExit.h"
#include "Proto/ClipboardProtocol.h"
#include "Proto/PbUtf8.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Count = std::optional<uint32_t>;

// Never destroyed: a walk may end during process exit.
std::atomic<size_t>& gWalks = *new std::atomic<size_t>(0);

struct WalkUnderWay {
    WalkUnderWay() { ++gWalks; }
    ~WalkUnderWay() { --gWalks; }
    WalkUnderWay(const WalkUnderWay&) = delete;
    WalkUnderWay& operator=(const WalkUnderWay&) = delete;
};

// The files of the copied URLs in the order the file-transfer listing gives them. It gives up as soon as the list
// passes `limit` or the task is cancelled: a home folder may hold millions of files.
class CappedListing final {
public:
    CappedListing(size_t limit, const std::atomic<bool>& cancelled) : limit_(limit), cancelled_(cancelled) {}

    // False once it gave up.
    bool addCopied(const fs::path& path) {
        std::optional<std::string> folder;
        if (FileTransferFileUntil::isDirectory(path))
            folder = path.filename().string();
        return FileTransferFileUntil::forEachFile(
            path, [&](const fs::path& file) { return add(file, folder, path); },
            [&](const fs::path& link) {
                // Named as the device would have seen it: below the copied folder.
                leftOut_.push_back(
                    FileNameText::displayName((path.filename() / link.lexically_relative(path)).generic_string()));
                return !cancelled_.load(std::memory_order_relaxed) && !ProgramExit::began();
            });
    }

    [[nodiscard]] bool overLimit() const { return over_; }
    [[nodiscard]] bool refused() const { return !refused_.empty(); }
    [[nodiscard]] std::string& refusedName() { return refused_; }
    [[nodiscard]] std::vector<std::shared_ptr<ClipboardTaskFileUlrItemData>>& items() { return items_; }
    [[nodiscard]] std::vector<std::string>& leftOut() { return leftOut_; }
    [[nodiscard]] std::vector<std::string>& notUtf8() { return notUtf8_; }

private:
    bool add(const fs::path& file, const std::optional<std::string>& folder, const fs::path& top) {
        if (items_.size() >= limit_) {
            over_ = true;
            return false;
        }
        auto item = std::make_shared<ClipboardTaskFileUlrItemData>();
        item->url = file.string();
        if (folder) {
            item->folder = folder;
            // Below the copied folder, to rebuild its tree on the other side.
            item->file = (fs::path(*folder) / file.lexically_relative(top)).generic_string();
        } else {
            item->file = file.filename().string();
        }
        // The list's names are protocol texts, which hold UTF-8 only: a name of other bytes (Latin-1 from an old
        // disk) cannot be sent, and the rest of the copy goes without it.
        if (!PbUtf8::isValid(item->file)) {
            notUtf8_.push_back(FileNameText::displayName(item->file));
            return !cancelled_.load(std::memory_order_relaxed) && !ProgramExit::began();
        }
        // The device separates folders with a backslash: a name holding one would land as another path there, or
        // climb out of the folder it is pasted in (..\x); a colon names a hidden stream of another file there, and
        // the other characters its system refuses would fail the paste part-way. The whole copy is refused, as an
        // upload is.
        if (FileNameText::holdsCharacterDeviceRefuses(item->file)) {
            refused_ = FileNameText::displayName(item->file);
            return false;
        }
        items_.push_back(std::move(item));
        return !cancelled_.load(std::memory_order_relaxed) && !ProgramExit::began();
    }

    size_t limit_;
    const std::atomic<bool>& cancelled_;
    bool over_ = false;
    std::string refused_;
    std::vector<std::shared_ptr<ClipboardTaskFileUlrItemData>> items_;
    std::vector<std::string> leftOut_;
    // Shown as the user reads them.
    std::vector<std::string> notUtf8_;
};

struct Listed {
    // Nothing when the copy holds too many files, is refused or the walk was cancelled.
    std::shared_ptr<ClipboardTaskFileUlrData> task;
    std::vector<std::string> leftOut;
    // The files whose names are not UTF-8, as the user reads them.
    std::vector<std::string> notUtf8;
    // The name that refused the whole copy.
    std::optional<std::string> refused;
};

Listed listFiles(uint32_t taskID, const std::vector<std::string>& fileUrl, const std::atomic<bool>& cancelled) {
    CappedListing listing(ClipboardFileUploadCopyModel::kMaxDescriptors, cancelled);
    for (const auto& url : fileUrl) {
        const auto path = FileTransferFileUntil::filePath(url);
        if (path && !listing.addCopied(*path))
            break;
    }
    if (listing.overLimit()) {
        // The walk may have ended after the program began to end: the log is gone then.
        if (const auto pass = ProgramExit::enter())
            Log::verbose("粘贴板-读取本地数据-文件太多-" + std::to_string(taskID));
    }
    if (listing.refused()) {
        if (const auto pass = ProgramExit::enter())
            Log::info("粘贴板-读取本地数据-名称含设备不收的字符,拒绝-" + std::to_string(taskID));
    }
    if (listing.refused() && !cancelled && !ProgramExit::began())
        return {nullptr, {}, {}, std::move(listing.refusedName())};
    if (listing.overLimit() || cancelled || ProgramExit::began())
        return {};
    if (!listing.notUtf8().empty()) {
        if (const auto pass = ProgramExit::enter())
            Log::info("粘贴板-读取本地数据-名称不是UTF-8,不发-" + std::to_string(taskID) + "-" +
                      std::to_string(listing.notUtf8().size()));
    }
    auto task = std::make_shared<ClipboardTaskFileUlrData>();
    for (auto& item : listing.items())
        task->allUrlList.append(std::move(item));
    return {std::move(task), std::move(listing.leftOut()), std::move(listing.notUtf8()), std::nullopt};
}

} // namespace

struct ClipboardFileUploadCopyModel::Listing {
    explicit Listing(std::pair<Promise<Count>, Resolver<Count>> pending)
        : promise(std::move(pending.first)), resolver(std::move(pending.second)) {}

    std::atomic<bool> cancelled{false};
    Promise<Count> promise;
    Resolver<Count> resolver;
};

Promise<std::optional<uint32_t>>
ClipboardFileUploadCopyModel::getAllFile(uint32_t taskID, std::shared_ptr<const std::vector<std::string>> fileUrl) {
    if (allTaskUrls.get(taskID).has_value()) {
        Log::verbose("粘贴板-读取本地数据-" + std::to_string(taskID) + "-本地已经有类似的数据，直接返回-");
        return Promise<Count>::fulfilled(getSegmentCount(taskID));
    }
    if (const auto found = listings_.find(taskID); found != listings_.end())
        return found->second->promise;
    auto listing = std::make_shared<Listing>(Promise<Count>::pending());
    listings_[taskID] = listing;
    std::weak_ptr<ClipboardFileUploadCopyModel> weak = weak_from_this();
    // The thread holds only what it was given; nobody waits for it, so a hung mount holds nothing but the thread.
    // It may come back after the program began to end: it then leaves without a trace, its promise long settled.
    auto underWay = std::make_shared<WalkUnderWay>();
    std::thread([weak, taskID, fileUrl = std::move(fileUrl), listing, underWay = std::move(underWay)]() mutable {
        // Counted until everything the walk holds is released, the post to the main queue included.
        const auto ended = std::move(underWay);
        if (ProgramExit::began())
            return;
        auto found = fileUrl ? listFiles(taskID, *fileUrl, listing->cancelled) : Listed{};
        const auto pass = ProgramExit::enter();
        if (!pass)
            return;
        DispatchQueue::main().async([weak, taskID, listing, listed = std::move(found)]() mutable {
            if (auto self = weak.lock())
                self->finishListing(taskID, listing, std::move(listed.task), std::move(listed.leftOut),
                                    std::move(listed.notUtf8), std::move(listed.refused));
            else
                listing->resolver.fulfill(std::nullopt);
        });
    }).detach();
    return listing->promise;
}

void ClipboardFileUploadCopyModel::finishListing(uint32_t taskID, const std::shared_ptr<Listing>& listing,
                                                 std::shared_ptr<ClipboardTaskFileUlrData> task,
                                                 std::vector<std::string> leftOut, std::vector<std::string> notUtf8,
                                                 std::optional<std::string> refused) {
    if (const auto found = listings_.find(taskID); found != listings_.end() && found->second == listing)
        listings_.erase(found);
    if (!listing->cancelled && refused)
        refused_[taskID] = std::move(*refused);
    // Also when nothing else was found: a copy of nothing but such links or names is refused, and the user hears
    // why.
    if (!listing->cancelled && !leftOut.empty())
        leftOut_[taskID] = std::move(leftOut);
    if (!listing->cancelled && !notUtf8.empty())
        notUtf8_[taskID] = std::move(notUtf8);
    const size_t count = task ? task->allUrlList.count() : 0;
    if (listing->cancelled || count < 1) {
        listing->resolver.fulfill(std::nullopt);
        return;
    }
    allTaskUrls.set(taskID, std::move(task));
    Log::verbose("粘贴板-读取本地数据-" + std::to_string(taskID) + "-本地开始计算");
    // Every item of this side has a URL.
    listing->resolver.fulfill(ClipboardProtocol::segmentCount(count));
}

size_t ClipboardFileUploadCopyModel::walksUnderWay() {
    return gWalks.load();
}

ClipboardFileUploadCopyModel::~ClipboardFileUploadCopyModel() {
    // Settled here, on the main thread: a walk that outlives the model then only frees what it holds.
    for (auto& [taskID, listing] : listings_) {
        listing->cancelled = true;
        listing->resolver.fulfill(std::nullopt);
    }
}

bool ClipboardFileUploadCopyModel::hasTask(uint32_t taskID) const {
    return allTaskUrls.get(taskID).has_value() || listings_.count(taskID) > 0;
}

std::vector<std::string> ClipboardFileUploadCopyModel::takeLeftOut(uint32_t taskID) {
    const auto found = leftOut_.find(taskID);
    if (found == leftOut_.end())
        return {};
    auto names = std::move(found->second);
    leftOut_.erase(found);
    return names;
}

std::vector<std::string> ClipboardFileUploadCopyModel::takeNotUtf8(uint32_t taskID) {
    const auto found = notUtf8_.find(taskID);
    if (found == notUtf8_.end())
        return {};
    auto names = std::move(found->second);
    notUtf8_.erase(found);
    return names;
}

std::optional<std::string> ClipboardFileUploadCopyModel::takeRefused(uint32_t taskID) {
    const auto found = refused_.find(taskID);
    if (found == refused_.end())
        return std::nullopt;
    auto name = std::move(found->second);
    refused_.erase(found);
    return name;
}

void ClipboardFileUploadCopyModel::cleanAllData(uint32_t taskID) {
    allTaskUrls.set(taskID, std::nullopt);
    leftOut_.erase(taskID);
    notUtf8_.erase(taskID);
    refused_.erase(taskID);
    const auto found = listings_.find(taskID);
    if (found == listings_.end())
        return;
    found->second->cancelled = true;
    found->second->resolver.fulfill(std::nullopt);
    listings_.erase(found);
}

std::optional<uint32_t> ClipboardFileUploadCopyModel::getSegmentCount(uint32_t taskID) const {
    const auto task = allTaskUrls.get(taskID);
    if (!task || !*task)
        return std::nullopt;
    // Counted in place: the list may hold 100,000 entries and this runs on the main thread.
    const size_t withUrl = (*task)->allUrlList.count([](const auto& item) { return item->url.has_value(); });
    if (withUrl == 0)
        return std::nullopt;
    return ClipboardProtocol::segmentCount(withUrl);
}

std::optional<std::vector<std::string>> ClipboardFileUploadCopyModel::getTaskFileUrls(uint32_t taskID) const {
    const auto items = getTaskItems(taskID);
    if (!items)
        return std::nullopt;
    std::vector<std::string> urls;
    for (const auto& item : *items) {
        if (item->url)
            urls.push_back(*item->url);
    }
    if (urls.empty())
        return std::nullopt;
    return urls;
}

std::optional<std::string> ClipboardFileUploadCopyModel::taskFileUrl(uint32_t taskID, uint32_t listIndex) const {
    const auto task = allTaskUrls.get(taskID);
    if (!task || !*task)
        return std::nullopt;
    // Every entry stored here has a URL (the walk makes them so), so the peer's index is the entry's: one lookup
    // per request, where a paste asks once for every file of a list up to 100,000 long.
    const auto item = (*task)->allUrlList.element(listIndex);
    return item && *item ? (*item)->url : std::nullopt;
}

std::optional<std::vector<std::shared_ptr<ClipboardTaskFileUlrItemData>>>
ClipboardFileUploadCopyModel::getTaskItems(uint32_t taskID) const {
    const auto task = allTaskUrls.get(taskID);
    if (!task || !*task)
        return std::nullopt;
    auto items = (*task)->allUrlList.snapshot();
    if (items.empty())
        return std::nullopt;
    return items;
}

std::optional<VexoPb_ClipboardFileDescriptorSegment>
ClipboardFileUploadCopyModel::getFileDescriptorSegment(uint32_t taskID, uint32_t segmentIndex) {
    const auto task = allTaskUrls.get(taskID);
    if (!task || !*task)
        return std::nullopt;
    return fileDescriptorSegment(taskID, segmentIndex, **task);
}

std::optional<VexoPb_ClipboardFileDescriptorSegment>
ClipboardFileUploadCopyModel::fileDescriptorSegment(uint32_t taskID, uint32_t segmentIndex,
                                                    const ClipboardTaskFileUlrData& task) {
    const auto& list = task.allUrlList;
    const size_t withUrl = list.count([](const auto& item) { return item->url.has_value(); });
    if (withUrl == 0 || segmentIndex >= ClipboardProtocol::segmentCount(withUrl))
        return std::nullopt;
    VexoPb_ClipboardFileDescriptorSegment segment;
    segment.set_task_id(taskID);
    segment.set_segment_id(segmentIndex);
    const auto [first, last] = ClipboardProtocol::segmentRange(list.count(), segmentIndex);
    for (size_t index = first; index < last; ++index) {
        const auto entry = list.element(index);
        if (!entry || !*entry || !(*entry)->url)
            continue;
        const auto& item = **entry;
        const auto detail = FileTransferFileUntil::getFileDetailInfo(*item.url);
        const bool folder = FileTransferFileUntil::isDirectory(*item.url);
        // The reads above may have waited in a hung mount past the program's end.
        const auto pass = ProgramExit::enter();
        if (!pass)
            return std::nullopt;
        auto* descriptor = segment.add_file_descs();
        descriptor->set_file_name(item.file);
        descriptor->set_file_attributes(folder ? ClipboardProtocol::kFolderAttributes
                                               : ClipboardProtocol::kFileAttributes);
        // A date before 1970 does not fit the field: it goes as 0.
        const double seconds = detail.modificationTime.value_or(0);
        descriptor->set_last_write_time(seconds > 0 ? uint64_t(std::floor(seconds)) : 0);
        descriptor->set_file_size(detail.size.value_or(0));
        Log::verbose("粘贴板-创建DescriptorSegment-item-:" + *item.url + "-folderName:" + item.folder.value_or("") +
                     "-fileName:" + item.file + "-fileSize:" + std::to_string(descriptor->file_size()) +
                     "-lastWriteTime:" + std::to_string(descriptor->last_write_time()) +
                     "-fileAttributes:" + std::to_string(descriptor->file_attributes()));
    }
    return segment;
}

Promise<std::shared_ptr<const ClipboardOperationTaskData>>
ClipboardFileUploadCopyModel::getFileContents(const VexoPb_ClipboardFileContentsRequest& request) {
    using Answer = std::shared_ptr<const ClipboardOperationTaskData>;
    if (request.flags() == ClipboardProtocol::kRefusedContentsFlags || request.requested_len() > kMaxRequestedLength)
        return Promise<Answer>::fulfilled(nullptr);
    const auto url = taskFileUrl(request.task_id(), request.list_index());
    if (!url)
        return Promise<Answer>::fulfilled(nullptr);
    auto [promise, resolver] = Promise<Answer>::pending();
    const uint32_t taskId = request.task_id();
    fileHelper.readFileChunk(*url, request).observe([resolver, taskId](const Promise<std::string>::Result& result) {
        if (result.index() == 1) {
            resolver.reject(std::get<1>(result));
            return;
        }
        auto task = std::make_shared<ClipboardOperationTaskData>();
        task->operationType = ClipboardOperationType::uploadCopyFile;
        task->taskId = taskId;
        task->fileData = std::get<0>(result);
        resolver.fulfill(std::move(task));
    });
    return promise;
}
