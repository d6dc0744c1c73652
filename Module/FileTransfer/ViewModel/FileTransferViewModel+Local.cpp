// The local pane: listing this computer's folders, its places and its navigation.

#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferRows.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/LocalPlaces.h"
#include "Platform/Paths.h"
#include "Resources/LocalizedTable.h"

namespace fs = std::filesystem;

void FileTransferViewModel::loadLocalFileListInDirectory(const std::string& path, bool removeAllDataSourceWhenFail) {
    const auto previous = currentLocalPath_;
    std::string resolved = path;
    const auto named = std::find_if(localNaviDataSource.begin(), localNaviDataSource.end(),
                                    [&](const FileTransferShortcutModel& entry) { return entry.name == path; });
    if (named != localNaviDataSource.end() && named->path)
        resolved = *named->path;
    setCurrentLocalPath(resolved);
    Log::info("文件传输-本地列表-" + resolved);
    auto rows = FileTransferRows::localFolder(resolved, places.get());
    if (rows) {
        localFileDataSource = std::move(*rows);
        Log::info("文件传输-本地列表成功-" + std::to_string(localFileDataSource.size()));
        return;
    }
    Log::error("文件传输-本地列表失败-" + resolved + "-回到-" + previous.value_or(""));
    setCurrentLocalPath(previous);
    if (removeAllDataSourceWhenFail)
        localFileDataSource.clear();
    if (auto view = controller())
        view->clearFirstResponder();
    toast("FileTrans.openFileFail");
}

void FileTransferViewModel::initLocalTable() {
    if (!currentLocalPath_)
        return;
    Log::info("文件传输-本地首次列表-" + *currentLocalPath_);
    localFileDataSource.clear();
    if (auto rows = FileTransferRows::localFolder(*currentLocalPath_, places.get())) {
        localFileDataSource = std::move(*rows);
        Log::info("文件传输-本地首次列表成功");
    } else {
        Log::info("文件传输-上次路径不存在-" + *currentLocalPath_);
        loadLocalFileListInDirectory(kLocalRoot, false);
    }
    if (auto view = controller()) {
        view->reloadTable(FileTransferListType::local);
        view->setLocalSendButtonEnabled(false);
    }
}

void FileTransferViewModel::refreshLocalTable() {
    Log::info("文件传输-本地刷新");
    if (!currentLocalPath_)
        return;
    loadLocalFileListInDirectory(*currentLocalPath_, true);
    if (auto view = controller()) {
        view->reloadTable(FileTransferListType::local);
        view->setLocalSendButtonEnabled(false);
    }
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
    loadLocalFileListInDirectory(*parent, false);
    if (auto view = controller())
        view->reloadTable(FileTransferListType::local);
    selectLocalRow(old);
}

void FileTransferViewModel::goLocalBack() {
    Log::info("文件传输-本地返回按钮");
    const auto back = getLocalBackPath();
    if (!back) {
        Log::error("文件传输-本地返回-无路径");
        return;
    }
    const auto left = currentLocalPath_;
    loadLocalFileListInDirectory(*back, false);
    if (auto view = controller())
        view->reloadTable(FileTransferListType::local);
    selectLocalRow(left);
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

void FileTransferViewModel::loadLocalNaviCommonPaths() {
    Log::info("文件传输-本地导航");
    localNaviDataSource = {localRootShortcutModel};
    if (!places)
        return;
    localNaviDataSource.push_back({places->userShortName(), Paths::home().string(), "disk", std::nullopt});
    for (const auto& volume : getExternalVolumes())
        localNaviDataSource.push_back({volume.filename().string(), volume.string(), "disk", std::nullopt});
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
            localNaviDataSource.push_back(
                {LocalizedTable::text(texts.first), path->string(), std::string(texts.second), std::nullopt});
    std::string names;
    for (const auto& entry : localNaviDataSource)
        if (entry.name)
            names += *entry.name + " ";
    Log::info("文件传输-本地导航-" + names);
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
