#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Log/Log.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferLocalWork.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/LocalPlaces.h"
#include "Platform/Paths.h"
#include "Platform/Workspace.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <random>

std::shared_ptr<FileTransferViewModel> FileTransferViewModel::make(std::weak_ptr<FileTransferWindowSeam> controller) {
    std::shared_ptr<FileTransferViewModel> model(new FileTransferViewModel(std::move(controller)));
    model->setupDefaultReceivePath();
    return model;
}

FileTransferViewModel::FileTransferViewModel(std::weak_ptr<FileTransferWindowSeam> controller)
    : viewController(std::move(controller)), places(LocalPlaces::shared()), store(&FileTransferStoreManager::shared()) {
    localRootShortcutModel = {LocalizedTable::text("FileTrans.computer"), std::string(kLocalRoot), "disk", false};
    remoteRootShortcutModel = {LocalizedTable::text("FileTrans.computer"), std::string(kRemoteRoot), "computer", false};
    statusBarLastClickTime = Clock::current().now();
    localWork_ = std::make_unique<FileTransferLocalWork>();
    if (auto program = ProgramContext::current())
        workspace = program->workspace();
}

FileTransferViewModel::~FileTransferViewModel() = default;

FileTransferManager& FileTransferViewModel::remoteManager() {
    if (!remoteManager_)
        remoteManager_ = FileTransferManager::make(FileTransferType::download, weak_from_this(), kMaxTransferCount);
    return *remoteManager_;
}

FileTransferManager& FileTransferViewModel::localManager() {
    if (!localManager_)
        localManager_ = FileTransferManager::make(FileTransferType::upload, weak_from_this(), kMaxTransferCount);
    return *localManager_;
}

void FileTransferViewModel::setCurrentLocalPath(std::optional<std::string> path) {
    currentLocalPath_ = std::move(path);
    if (!currentLocalPath_)
        return;
    const std::string current = *currentLocalPath_;
    if (onCurrentLocalPathChanged)
        onCurrentLocalPathChanged(current);
    // Downloads land in the folder the local pane shows.
    remoteManager().setLocalDocumentsPath(current);
    Log::info("文件传输-本地路径变化:" + current);

    std::vector<std::string> known;
    for (const auto& entry : localNaviDataSource)
        if (entry.path)
            known.push_back(*entry.path);
    const bool hasPair =
        std::any_of(localNaviDataSource.begin(), localNaviDataSource.end(),
                    [](const FileTransferShortcutModel& entry) { return entry.isGap.value_or(false); });
    if (hasPair)
        localNaviDataSource.resize(localNaviDataSource.size() >= 2 ? localNaviDataSource.size() - 2 : 0);
    if (std::find(known.begin(), known.end(), current) != known.end())
        return;
    localNaviDataSource.push_back({std::nullopt, std::nullopt, std::nullopt, true});
    localNaviDataSource.push_back({current, current, "folder", std::nullopt});
}

void FileTransferViewModel::setCurrentRemotePath(std::string path) {
    currentRemotePath_ = std::move(path);
    if (onCurrentRemotePathChanged)
        onCurrentRemotePathChanged(currentRemotePath_);
    // Uploads go into the remote folder on show.
    localManager().uploadTargetPath = currentRemotePath_;
    Log::info("文件传输-远端路径变化:" + currentRemotePath_);
}

std::optional<std::string> FileTransferViewModel::deviceId() const {
    auto view = controller();
    if (!view)
        return std::nullopt;
    const auto input = view->connectDeviceInput();
    if (!input || !input->deviceInfo)
        return std::nullopt;
    return input->deviceInfo->deviceID;
}

void FileTransferViewModel::loadInitialData() {
    Log::info("文件传输-本地列表-首次加载");
    loadLocalNaviCommonPaths();
    const auto device = deviceId();
    if (!device)
        return;
    const auto stored = KeyValueStorageManager::shared().fileTransLocalPath.get();
    const auto found = stored.find(*device);
    // Without a stored folder the pane opens at Documents, found off the main thread with the first listing.
    if (found != stored.end())
        setCurrentLocalPath(found->second);
    initLocalTable();
}

void FileTransferViewModel::loadRemoteInitData() {
    Log::info("文件传输-远控列表-首次加载远控数据");
    const auto device = deviceId();
    if (!device) {
        Log::error("文件传输-远控列表-首次加载远控数据- 远控 deviceID 不存在");
        if (auto view = controller()) {
            view->setRemoteSendButtonEnabled(false);
            view->hideRemoteLoading();
        }
        return;
    }
    const auto stored = KeyValueStorageManager::shared().fileTransRemotePath.get();
    const auto found = stored.find(*device);
    initRemoteTable(found != stored.end() ? found->second : std::string(kRemoteRoot));
}

int64_t FileTransferViewModel::getTaskIndex() {
    static std::random_device source;
    int64_t candidate = 0;
    do
        candidate = int64_t(uint32_t(source()) >> 1);
    while (transferIndexSet.contains(candidate));
    transferIndexSet.insert(candidate);
    Log::debug("文件传输-taskid:" + std::to_string(candidate));
    return candidate;
}

std::string FileTransferViewModel::defaultLocalPath() const {
    if (places)
        if (auto documents = places->standardFolder(LocalPlaces::Folder::documents))
            return documents->string();
    return kLocalRoot;
}

void FileTransferViewModel::setupDefaultReceivePath() {
    const auto support = Paths::applicationSupport();
    if (support.empty())
        return;
    remoteManager().setLocalDocumentsPath((support / "FileTransfer").string());
}

void FileTransferViewModel::onMain(std::function<void(FileTransferViewModel&)> body) {
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    DispatchQueue::main().async([weak, body = std::move(body)] {
        if (auto self = weak.lock())
            body(*self);
    });
}

void FileTransferViewModel::toast(const char* key) {
    if (auto view = controller())
        view->showToast(LocalizedTable::text(key));
}
