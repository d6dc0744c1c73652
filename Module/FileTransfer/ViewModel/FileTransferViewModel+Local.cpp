// The local pane: listing this computer's folders, its places and its navigation.

#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/ViewModel/FileTransferLocalWork.h"
#include "Module/FileTransfer/ViewModel/FileTransferRows.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/DispatchQueue.h"
#include "Platform/LocalPlaces.h"
#include "Platform/Paths.h"
#include "Resources/LocalizedTable.h"

#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// What a listing learns of its folder off the main thread.
struct LocalListing {
    std::optional<std::vector<FileTransferModel>> rows;
    bool writable = false;
};

LocalListing listFolder(const std::string& folder, const LocalPlaces* places) {
    LocalListing listing;
    listing.rows = FileTransferRows::localFolder(folder, places);
    listing.writable = listing.rows && ::access(folder.c_str(), W_OK) == 0;
    return listing;
}

} // namespace

void FileTransferViewModel::loadLocalFileListInDirectory(const std::string& path, bool removeAllDataSourceWhenFail,
                                                         std::function<void()> landed) {
    std::string resolved = path;
    const auto named = std::find_if(localNaviDataSource.begin(), localNaviDataSource.end(),
                                    [&](const FileTransferShortcutModel& entry) { return entry.name == path; });
    if (named != localNaviDataSource.end() && named->path)
        resolved = *named->path;
    setCurrentLocalPath(resolved);
    Log::info("文件传输-本地列表-" + resolved);
    const uint64_t number = beginLocalListing();
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    localWork_->run<LocalListing>(
        [resolved, places = places] { return listFolder(resolved, places.get()); },
        [weak, number, resolved, removeAllDataSourceWhenFail, landed = std::move(landed)](LocalListing listing) {
            auto self = weak.lock();
            // A newer navigation, or the window's close, won over this listing.
            if (!self || number != self->localListing_)
                return;
            if (listing.rows) {
                self->localFileDataSource = std::move(*listing.rows);
                self->shownLocalFolder_ = ShownLocalFolder{resolved, listing.writable};
                self->endLocalListing();
                if (auto view = self->controller())
                    view->setLocalNewFolderEnabled(listing.writable);
                Log::info("文件传输-本地列表成功-" + std::to_string(self->localFileDataSource.size()));
            } else {
                self->endLocalListing();
                const auto previous = self->shownLocalFolder_;
                Log::error("文件传输-本地列表失败-" + resolved + "-回到-" + (previous ? previous->path : ""));
                if (!previous && resolved != kLocalRoot) {
                    // The folder it overtook was never shown, so there is nothing to go back to.
                    self->loadLocalFileListInDirectory(kLocalRoot, false, landed);
                    return;
                }
                if (previous)
                    self->setCurrentLocalPath(previous->path);
                if (removeAllDataSourceWhenFail)
                    self->localFileDataSource.clear();
                if (auto view = self->controller()) {
                    view->setLocalNewFolderEnabled(previous && previous->writable);
                    view->clearFirstResponder();
                }
                self->toast("FileTrans.openFileFail");
            }
            if (landed)
                landed();
        });
}

uint64_t FileTransferViewModel::beginLocalListing() {
    const uint64_t number = ++localListing_;
    localLoading_ = true;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    // A folder that answers at once shows no spinner.
    DispatchQueue::main().asyncAfter(kLocalLoadingDelay, [weak, number] {
        auto self = weak.lock();
        if (self && self->localLoading_ && self->localListing_ == number)
            if (auto view = self->controller())
                view->showLocalLoading();
    });
    return number;
}

void FileTransferViewModel::endLocalListing() {
    localLoading_ = false;
    if (auto view = controller())
        view->hideLocalLoading();
}

void FileTransferViewModel::initLocalTable() {
    const std::optional<std::string> stored = currentLocalPath_;
    Log::info("文件传输-本地首次列表-" + stored.value_or("(默认)"));
    localFileDataSource.clear();
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    const auto shown = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto view = self->controller()) {
            view->reloadTable(FileTransferListType::local);
            view->setLocalSendButtonEnabled(false);
        }
    };
    shown();
    const uint64_t number = beginLocalListing();
    struct First {
        std::string path;
        LocalListing listing;
    };
    localWork_->run<First>(
        [stored, places = places] {
            First first;
            first.path = stored.value_or(kLocalRoot);
            if (!stored && places)
                if (auto documents = places->standardFolder(LocalPlaces::Folder::documents))
                    first.path = documents->string();
            first.listing = listFolder(first.path, places.get());
            return first;
        },
        [weak, number, shown](First first) {
            auto self = weak.lock();
            if (!self || number != self->localListing_)
                return;
            const std::string& path = first.path;
            if (!self->currentLocalPath_)
                self->setCurrentLocalPath(path);
            if (!first.listing.rows) {
                self->endLocalListing();
                Log::info("文件传输-上次路径不存在-" + path);
                self->loadLocalFileListInDirectory(kLocalRoot, false, shown);
                return;
            }
            self->localFileDataSource = std::move(*first.listing.rows);
            self->shownLocalFolder_ = ShownLocalFolder{path, first.listing.writable};
            self->endLocalListing();
            if (auto view = self->controller())
                view->setLocalNewFolderEnabled(first.listing.writable);
            Log::info("文件传输-本地首次列表成功");
            shown();
        });
}

void FileTransferViewModel::refreshLocalTable(std::function<void()> then) {
    Log::info("文件传输-本地刷新");
    if (!currentLocalPath_)
        return;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    loadLocalFileListInDirectory(*currentLocalPath_, true, [weak, then = std::move(then)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto view = self->controller()) {
            view->reloadTable(FileTransferListType::local);
            view->setLocalSendButtonEnabled(false);
        }
        if (then)
            then();
    });
}

void FileTransferViewModel::checkLocalFolder(const std::string& path, std::function<void(bool)> answer) {
    localWork_->run<bool>([path] { return FileTransferFileUntil::isDirectory(path); }, std::move(answer));
}

std::optional<std::string> FileTransferViewModel::goUpLocalFolder() const {
    if (!currentLocalPath_)
        return std::nullopt;
    fs::path path(*currentLocalPath_);
    while (path.has_relative_path() && path.filename().empty())
        path = path.parent_path();
    const auto parent = path.has_relative_path() ? path.parent_path().string() : std::string(kLocalRoot);
    Log::info("文件传输-本地上一级-" + parent);
    return parent.empty() ? std::string(kLocalRoot) : parent;
}

std::optional<std::string> FileTransferViewModel::getLocalBackPath() {
    if (historyLocalStack.empty()) {
        Log::error("文件传输-本地返回-栈空");
        return std::nullopt;
    }
    std::string path = std::move(historyLocalStack.back());
    historyLocalStack.pop_back();
    if (onHistoryLocalStackChanged)
        onHistoryLocalStackChanged(historyLocalStack.empty());
    Log::info("文件传输-本地返回-" + path);
    return path;
}

void FileTransferViewModel::keepLocalHistoryCurrentPath() {
    if (!currentLocalPath_)
        return;
    historyLocalStack.push_back(*currentLocalPath_);
    if (onHistoryLocalStackChanged)
        onHistoryLocalStackChanged(false);
}

void FileTransferViewModel::goLocalParentDirButton() {
    Log::info("文件传输-本地上一级按钮");
    const auto parent = goUpLocalFolder();
    if (!parent) {
        Log::info("文件传输-本地上一级-无路径");
        return;
    }
    const auto old = currentLocalPath_;
    historyLocalStack.push_back(*old);
    if (onHistoryLocalStackChanged)
        onHistoryLocalStackChanged(false);
    setCurrentLocalPath(*parent);
    loadLocalFileListInDirectory(*parent, false, reloadAndSelect(old));
}

std::function<void()> FileTransferViewModel::reloadAndSelect(std::optional<std::string> path) {
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    return [weak, path = std::move(path)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto view = self->controller())
            view->reloadTable(FileTransferListType::local);
        self->selectLocalRow(path);
    };
}

void FileTransferViewModel::goLocalBack() {
    Log::info("文件传输-本地返回按钮");
    const auto back = getLocalBackPath();
    if (!back) {
        Log::error("文件传输-本地返回-无路径");
        return;
    }
    loadLocalFileListInDirectory(*back, false, reloadAndSelect(currentLocalPath_));
}

void FileTransferViewModel::selectLocalRow(const std::optional<std::string>& path) {
    if (!path)
        return;
    const auto found = std::find_if(localFileDataSource.begin(), localFileDataSource.end(),
                                    [&](const FileTransferModel& row) { return row.path == *path; });
    if (found == localFileDataSource.end())
        return;
    if (auto view = controller())
        view->selectRow(FileTransferListType::local, std::size_t(found - localFileDataSource.begin()));
}

void FileTransferViewModel::loadLocalNaviCommonPaths(std::function<void(bool changed)> landed) {
    Log::info("文件传输-本地导航");
    if (localNaviDataSource.empty())
        localNaviDataSource = {localRootShortcutModel};
    if (!places)
        return;
    if (landed)
        localPlacesLanded_.push_back(std::move(landed));
    // One look-up at a time: a place that stalls keeps one thread however often the menu opens meanwhile, and one
    // more look-up follows once it answers.
    if (localPlacesLookup_) {
        localPlacesAgain_ = true;
        return;
    }
    localPlacesLookup_ = true;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    localWork_->run<std::vector<FileTransferShortcutModel>>(
        [places = places, root = localRootShortcutModel] {
            std::vector<FileTransferShortcutModel> entries{root};
            entries.push_back({places->userShortName(), Paths::home().string(), "disk", std::nullopt});
            for (const auto& volume : places->mountedVolumes())
                entries.push_back({volume.filename().string(), volume.string(), "disk", std::nullopt});
            const std::pair<LocalPlaces::Folder, std::pair<const char*, const char*>> folders[] = {
                {LocalPlaces::Folder::desktop, {"FileTrans.desktop", "desktop"}},
                {LocalPlaces::Folder::downloads, {"FileTrans.downloads", "downloads"}},
                {LocalPlaces::Folder::documents, {"FileTrans.documents", "documents"}},
                {LocalPlaces::Folder::pictures, {"FileTrans.pictures", "pictures"}},
                {LocalPlaces::Folder::music, {"FileTrans.music", "music"}},
                {LocalPlaces::Folder::movies, {"FileTrans.movie", "movie"}},
            };
            for (const auto& [folder, texts] : folders)
                if (auto path = places->standardFolder(folder))
                    entries.push_back(
                        {LocalizedTable::text(texts.first), path->string(), std::string(texts.second), std::nullopt});
            return entries;
        },
        [weak](std::vector<FileTransferShortcutModel> entries) {
            auto self = weak.lock();
            if (!self)
                return;
            self->localPlacesLookup_ = false;
            const auto paths = [](const std::vector<FileTransferShortcutModel>& list) {
                std::vector<std::optional<std::string>> all;
                for (const auto& entry : list)
                    if (!entry.isGap.value_or(false))
                        all.push_back(entry.path);
                return all;
            };
            // The current place rides along when it is no shortcut.
            if (const auto& current = self->currentLocalPath_;
                current && std::none_of(entries.begin(), entries.end(),
                                        [&](const auto& entry) { return entry.path == *current; })) {
                entries.push_back({std::nullopt, std::nullopt, std::nullopt, true});
                entries.push_back({*current, *current, "folder", std::nullopt});
            }
            const bool changed = paths(entries) != paths(self->localNaviDataSource);
            self->localNaviDataSource = std::move(entries);
            std::string names;
            for (const auto& entry : self->localNaviDataSource)
                if (entry.name)
                    names += *entry.name + " ";
            Log::info("文件传输-本地导航-" + names);
            if (changed && self->onLocalPlacesChanged)
                self->onLocalPlacesChanged();
            const auto waiting = std::exchange(self->localPlacesLanded_, {});
            for (const auto& each : waiting)
                each(changed);
            if (std::exchange(self->localPlacesAgain_, false)) {
                // Those who asked during the look-up hear the newer answer too.
                self->localPlacesLanded_ = waiting;
                self->loadLocalNaviCommonPaths();
            }
        });
}

std::vector<fs::path> FileTransferViewModel::getExternalVolumes() const {
    auto volumes = places ? places->mountedVolumes() : std::vector<fs::path>{};
    std::string names;
    for (const auto& volume : volumes)
        names += volume.string() + " ";
    Log::info("文件传输-外接卷-" + names);
    return volumes;
}

void FileTransferViewModel::keepLocalPathWhenCloseWindow() {
    const auto device = deviceId();
    if (!currentLocalPath_ || !device)
        return;
    KeyValueStorageManager::shared().fileTransLocalPath.modify(
        [&](std::map<std::string, std::string>& paths) { paths[*device] = *currentLocalPath_; });
}
