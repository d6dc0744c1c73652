// The remote pane: listing the peer's folders and moving around them.

#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferRows.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Proto/FileTransferAnswers.h"

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string> components(std::string_view text) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (isSeparator(c)) {
            if (!current.empty())
                parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    return parts;
}

} // namespace

Promise<std::vector<FileTransferModel>> FileTransferViewModel::refreshRemote(const std::string& path) {
    const bool compressed = isSupportListCompress();
    if (compressed)
        Log::debug("文件传输-远端列表-压缩-" + path);
    return remoteManager().requestReadDirectory(path).map([compressed](const VexoPb_FileDirectory& listing) {
        return FileTransferRows::remoteListing(listing, compressed);
    });
}

void FileTransferViewModel::updateRemoteFileDataSource(std::vector<FileTransferModel> rows) {
    remoteFileDataSource = std::move(rows);
}

void FileTransferViewModel::listRemoteRows(std::function<void()> success, std::function<void(const Error&)> failure,
                                           std::function<void()> settled) {
    // Rows, current path and upload target stay in step: only the latest listing may land.
    const uint64_t listing = ++remoteListing_;
    RemoteListingSteps steps{currentRemotePath_, {}, {}, {}};
    if (remoteListingSteps_) {
        auto& overtaken = *remoteListingSteps_;
        if (overtaken.path == currentRemotePath_) {
            steps.successes = std::move(overtaken.successes);
            steps.failures = std::move(overtaken.failures);
        }
        steps.settled = std::move(overtaken.settled);
    }
    if (success)
        steps.successes.push_back(std::move(success));
    if (failure)
        steps.failures.push_back(std::move(failure));
    if (settled)
        steps.settled.push_back(std::move(settled));
    remoteListingSteps_ = std::move(steps);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    refreshRemote(currentRemotePath_)
        .observe([weak, listing](const Promise<std::vector<FileTransferModel>>::Result& result) {
            auto self = weak.lock();
            if (!self || listing != self->remoteListing_ || !self->remoteListingSteps_)
                return;
            // Taken first: a step may start the next listing.
            const RemoteListingSteps steps = std::move(*self->remoteListingSteps_);
            self->remoteListingSteps_.reset();
            if (result.index() == 1) {
                Log::error("文件传输-远端列表失败-" + steps.path + "-" + std::get<1>(result).description());
                for (const auto& failure : steps.failures)
                    failure(std::get<1>(result));
            } else {
                Log::info("文件传输-远端列表成功-" + steps.path);
                self->updateRemoteFileDataSource(std::get<0>(result));
                if (auto view = self->controller())
                    view->reloadTable(FileTransferListType::remote);
                for (const auto& success : steps.successes)
                    success();
            }
            for (const auto& step : steps.settled)
                step();
        });
}

void FileTransferViewModel::loadRemoteRootPath(std::function<void()> block, std::function<void()> errorHandler) {
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    remoteManager().requestReadDirectory(kRemoteRoot).observe([weak, block, errorHandler](const auto& result) {
        auto self = weak.lock();
        if (!self || result.index() == 1) {
            Log::error("文件传输-远端根目录失败");
            if (errorHandler)
                errorHandler();
            return;
        }
        self->remoteNaviDataSource = {self->remoteRootShortcutModel};
        std::string names;
        FeatureLevels peer;
        peer.fileTransferFtp = self->isSupportListCompress() ? 2 : 1;
        for (const auto& entry : FileTransferAnswers::listingEntries(std::get<0>(result), peer)) {
            self->remoteNaviDataSource.push_back({entry.name(), entry.full_path(), entry.icon_type(), std::nullopt});
            names += entry.name() + " ";
        }
        Log::info("文件传输-远端导航-" + names);
        if (block)
            block();
    });
}

void FileTransferViewModel::initRemoteTable(const std::string& path) {
    Log::info("文件传输-远端首次列表-" + path);
    setCurrentRemotePath(path);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    const auto finish = [weak] {
        auto self = weak.lock();
        if (auto view = self ? self->controller() : nullptr) {
            view->setRemoteSendButtonEnabled(false);
            view->hideRemoteLoading();
        }
    };
    listRemoteRows(
        nullptr,
        [weak](const Error&) {
            if (auto self = weak.lock())
                self->getRemoteTable(kRemoteRoot);
        },
        finish);
}

void FileTransferViewModel::refreshRemoteTable(std::function<void()> sucHandler, std::function<void()> errHandler) {
    std::string path = currentRemotePath_;
    const auto named = std::find_if(remoteNaviDataSource.begin(), remoteNaviDataSource.end(),
                                    [&](const FileTransferShortcutModel& entry) { return entry.name == path; });
    if (named != remoteNaviDataSource.end() && named->path)
        path = *named->path;
    setCurrentRemotePath(path);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    listRemoteRows(
        [weak, sucHandler] {
            auto self = weak.lock();
            if (auto view = self ? self->controller() : nullptr)
                view->setRemoteSendButtonEnabled(false);
            if (sucHandler)
                sucHandler();
        },
        [errHandler](const Error&) {
            if (errHandler)
                errHandler();
        });
}

void FileTransferViewModel::refreshRemoteTableWithBlock(std::function<void()> block) {
    listRemoteRows(std::move(block), nullptr);
}

void FileTransferViewModel::goRemoteNextDirector(const std::string& path) {
    const std::string old = currentRemotePath_;
    setCurrentRemotePath(path);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    refreshRemoteTable(
        [weak, old] {
            if (auto self = weak.lock()) {
                self->historyRemoteStack.push_back(old);
                if (self->onHistoryRemoteStackChanged)
                    self->onHistoryRemoteStackChanged(false);
            }
        },
        [weak, old] {
            if (auto self = weak.lock()) {
                self->setCurrentRemotePath(old);
                self->toast("FileTrans.Open.fail");
            }
        });
}

void FileTransferViewModel::getRemoteTable(const std::string& path) {
    const std::string old = currentRemotePath_;
    setCurrentRemotePath(path);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    refreshRemoteTable(
        [weak] {
            if (auto self = weak.lock())
                self->keepRemoteHistoryCurrentPath();
        },
        [weak, old] {
            if (auto self = weak.lock()) {
                self->setCurrentRemotePath(old);
                self->toast("FileTrans.openFileFail");
            }
        });
}

std::optional<std::string> FileTransferViewModel::remoteParentPath(const std::string& path) {
    // ":/Default\a" style paths hang below the root; every other path starts with its drive ("C:\a").
    const bool underRoot = path.size() >= 2 && path[0] == ':' && isSeparator(path[1]);
    const auto parts = components(underRoot ? std::string_view(path).substr(2) : std::string_view(path));
    if (parts.empty())
        return std::nullopt;
    if (parts.size() == 1)
        return std::string(kRemoteRoot);
    std::string parent = underRoot ? std::string(kRemoteRoot) + parts[0] : parts[0];
    for (std::size_t at = 1; at + 1 < parts.size(); ++at)
        parent += "\\" + parts[at];
    if (!underRoot && parts.size() == 2)
        parent += "\\";
    return parent;
}

void FileTransferViewModel::goRemoteParentDirButton() {
    Log::info("文件传输-远端上一级");
    const auto parent = remoteParentPath(currentRemotePath_);
    if (!parent) {
        Log::error("文件传输-远端上一级-无法得到-" + currentRemotePath_);
        return;
    }
    const std::string left = currentRemotePath_;
    historyRemoteStack.push_back(left);
    if (onHistoryRemoteStackChanged)
        onHistoryRemoteStackChanged(historyRemoteStack.empty());
    setCurrentRemotePath(*parent);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    refreshRemoteTableWithBlock([weak, left] {
        if (auto self = weak.lock())
            self->selectRemoteRow(left);
    });
}

void FileTransferViewModel::goRemoteBack() {
    const auto back = getRemoteBackPath();
    if (!back) {
        Log::error("文件传输-远端返回-无记录-" + currentRemotePath_);
        return;
    }
    const std::string left = currentRemotePath_;
    setCurrentRemotePath(*back);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    refreshRemoteTableWithBlock([weak, left] {
        if (auto self = weak.lock())
            self->selectRemoteRow(left);
    });
}

std::optional<std::string> FileTransferViewModel::getRemoteBackPath() {
    if (historyRemoteStack.empty()) {
        Log::error("文件传输-远端返回-栈空");
        return std::nullopt;
    }
    std::string path = std::move(historyRemoteStack.back());
    historyRemoteStack.pop_back();
    if (onHistoryRemoteStackChanged)
        onHistoryRemoteStackChanged(historyRemoteStack.empty());
    Log::info("文件传输-远端返回-" + path);
    return path;
}

void FileTransferViewModel::keepRemoteHistoryCurrentPath() {
    Log::info("文件传输-远端记录路径-" + currentRemotePath_);
    historyRemoteStack.push_back(currentRemotePath_);
    if (onHistoryRemoteStackChanged)
        onHistoryRemoteStackChanged(false);
}

void FileTransferViewModel::selectRemoteRow(const std::string& path) {
    const auto found = std::find_if(remoteFileDataSource.begin(), remoteFileDataSource.end(),
                                    [&](const FileTransferModel& row) { return row.path == path; });
    if (found == remoteFileDataSource.end())
        return;
    if (auto view = controller())
        view->selectRow(FileTransferListType::remote, std::size_t(found - remoteFileDataSource.begin()));
}

void FileTransferViewModel::keepRemotePathWhenCloseWindow() {
    Log::info("文件传输-保存远端路径-" + currentRemotePath_);
    const auto device = deviceId();
    if (!device)
        return;
    KeyValueStorageManager::shared().fileTransRemotePath.modify(
        [&](std::map<std::string, std::string>& paths) { paths[*device] = currentRemotePath_; });
}
