// The local pane's changes to this computer's files, and its uploads.

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferLocalWork.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/NoReplaceRename.h"
#include "Resources/LocalizedTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>

namespace fs = std::filesystem;

namespace {

constexpr int kFolderNameAttempts = 10000;

// The file-system codes the pane reports failures by.
int failureCode(int error) {
    switch (error) {
    case ENOENT:
        return 4;
    case EBUSY:
        return 512;
    case EACCES:
    case EPERM:
    case EROFS:
        return 513;
    case EEXIST:
    case ENOTEMPTY:
        return 516;
    default:
        return error;
    }
}

std::string uuidText() {
    static std::random_device source;
    unsigned char bytes[16];
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(source());
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

FileTransferGrouInfo uploadGroup(int64_t index, const std::string& uuid, const std::string& url) {
    FileTransferGrouInfo group;
    group.transferIndex = index;
    group.uuidString = uuid;
    group.url = url;
    group.queuePriority = 1;
    return group;
}

} // namespace

void FileTransferViewModel::renameLocalItem(std::ptrdiff_t index, const std::string& newName) {
    if (index < 0 || std::size_t(index) >= localFileDataSource.size()) {
        Log::error("文件传输-本地重命名-越界-" + std::to_string(index));
        return;
    }
    if (currentLocalPath_ == std::optional<std::string>(kLocalRoot)) {
        toast("FileTrans.Forbidden.Operation");
        Log::error("文件传输-本地重命名-根目录不可操作");
        return;
    }
    const fs::path oldPath(localFileDataSource[std::size_t(index)].path);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    const auto refused = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->toast("FileTrans.renameFail");
        if (auto view = self->controller())
            view->reloadTable(FileTransferListType::local);
    };
    // A separator or a dot name would move the item elsewhere rather than rename it.
    if (newName.empty() || newName == "." || newName == ".." || newName.find('\0') != std::string::npos ||
        newName.find('/') != std::string::npos) {
        Log::error("文件传输-本地重命名失败-513-" + newName);
        refused();
        return;
    }
    const fs::path newPath = oldPath.parent_path() / newName;
    Log::info("文件传输-本地重命名-" + newPath.string());
    localWork_->run<int>(
        [oldPath, newPath] {
            // Never over an existing item: a rename is not a replace.
            return NoReplaceRename::rename(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str());
        },
        [weak, newPath, refused](int error) {
            auto self = weak.lock();
            if (!self)
                return;
            if (error == 0) {
                self->refreshLocalTable();
                Log::info("文件传输-本地重命名成功-" + newPath.string());
                return;
            }
            Log::error("文件传输-本地重命名失败-" + std::to_string(failureCode(error)) + "-" + std::strerror(error));
            refused();
        });
}

void FileTransferViewModel::createLocalFolder(std::function<void(std::optional<std::string>)> created) {
    Log::info("文件传输-本地新建文件夹");
    if (!currentLocalPath_) {
        Log::error("文件传输-本地新建文件夹-无路径");
        return;
    }
    if (*currentLocalPath_ == kLocalRoot) {
        Log::error("文件传输-本地新建文件夹-根目录不可操作");
        toast("FileTrans.Forbidden.Operation");
        return;
    }
    const std::string base = LocalizedTable::formatted("FileTrans.folderName");
    const fs::path folder(*currentLocalPath_);
    using Made = std::pair<std::optional<std::string>, std::string>;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    localWork_->run<Made>(
        [base, folder]() -> Made {
            std::error_code error;
            for (int n = 0; n < kFolderNameAttempts; ++n) {
                const std::string candidate = n == 0 ? base : base + std::to_string(n);
                if (fs::exists(fs::symlink_status(folder / candidate, error)))
                    continue;
                if (fs::create_directories(folder / candidate, error))
                    return {candidate, {}};
                break;
            }
            return {std::nullopt, error.message()};
        },
        [weak, folder, created = std::move(created)](Made made) {
            auto self = weak.lock();
            if (!self)
                return;
            if (made.first) {
                Log::info("文件传输-本地新建文件夹-" + (folder / *made.first).string());
            } else {
                Log::error("文件传输-本地新建文件夹失败-" + made.second);
                self->toast("FileTrans.Folder.fail");
            }
            if (created)
                created(made.first);
        });
}

void FileTransferViewModel::editLocalCell(const std::string& name) {
    auto view = controller();
    if (!view)
        return;
    for (std::size_t row = 0; row < localFileDataSource.size(); ++row)
        if (localFileDataSource[row].name == name)
            view->editName(FileTransferListType::local, row);
}

void FileTransferViewModel::deleteLocalItems(const std::vector<std::size_t>& indexSet) {
    if (indexSet.empty())
        return;
    if (currentLocalPath_ == std::optional<std::string>(kLocalRoot)) {
        Log::error("文件传输-本地删除-根目录不可操作");
        toast("FileTrans.Forbidden.Operation");
        return;
    }
    auto view = controller();
    if (!view)
        return;
    // The items asked about are the ones deleted, whatever the listing shows by the time the user answers.
    const auto rows = fileModels(indexSet, localFileDataSource);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    view->showDeleteAlert(false, indexSet, [weak, rows] {
        auto self = weak.lock();
        if (!self)
            return;
        // Each item's error, none for one removed.
        using Outcomes = std::vector<std::error_code>;
        self->localWork_->run<Outcomes>(
            [rows] {
                Outcomes outcomes;
                for (const auto& row : rows) {
                    std::error_code error;
                    fs::remove_all(row.path, error);
                    outcomes.push_back(error);
                }
                return outcomes;
            },
            [weak, rows](Outcomes outcomes) {
                auto live = weak.lock();
                if (!live)
                    return;
                for (std::size_t i = 0; i < rows.size() && i < outcomes.size(); ++i) {
                    const auto& error = outcomes[i];
                    if (!error) {
                        Log::info("文件传输-本地删除成功-" + rows[i].path);
                        continue;
                    }
                    Log::error("文件传输-本地删除失败-" + rows[i].path);
                    Log::error("文件传输-本地删除失败-" + std::to_string(failureCode(error.value())) + "-" +
                               error.message());
                    if (auto view = live->controller())
                        view->showDeleteFailAlert();
                }
                live->refreshLocalTable();
            });
    });
}

void FileTransferViewModel::tapLocalSentButton() {
    Log::info("文件传输-上传按钮");
    if (currentLocalPath_ == std::optional<std::string>(kLocalRoot) || currentRemotePath_ == kRemoteRoot) {
        Log::error("文件传输-上传按钮-路径不可发送");
        toast("FileTrans.Forbidden.path");
        return;
    }
    auto view = controller();
    const auto selection = view ? view->takeSelectedRows(FileTransferListType::local) : std::vector<std::size_t>{};
    Log::info("文件传输-上传选择-" + std::to_string(selection.size()));
    const auto rows = fileModels(selection, localFileDataSource);
    if (rows.empty())
        return;
    addUploadTransferTask(rows);
}

std::vector<FileTransferModel> FileTransferViewModel::fileModels(const std::vector<std::size_t>& indexSet,
                                                                 const std::vector<FileTransferModel>& from) {
    auto sorted = indexSet;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<FileTransferModel> rows;
    for (const auto index : sorted)
        if (index < from.size())
            rows.push_back(from[index]);
    return rows;
}

void FileTransferViewModel::addUploadTransferTask(const std::vector<FileTransferModel>& items) {
    std::vector<FileTransferModel> kept;
    for (const auto& item : items)
        if (canAddTransferTask(item, currentRemotePath_))
            kept.push_back(item);
    // The folder on show now is the target, whatever the pane shows once the items' folder answers.
    const std::string target = currentRemotePath_;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    auto shared = std::make_shared<std::vector<FileTransferModel>>(std::move(kept));
    localWork_->run<std::vector<bool>>(
        [shared] {
            std::vector<bool> present;
            for (const auto& item : *shared) {
                std::error_code error;
                present.push_back(item.transferUrl && fs::exists(fs::symlink_status(item.path, error)));
            }
            return present;
        },
        [weak, shared, target, asked = items.size()](std::vector<bool> present) {
            auto self = weak.lock();
            if (!self)
                return;
            std::vector<FileTransferGrouInfo> groups;
            for (size_t i = 0; i < shared->size() && i < present.size(); ++i) {
                const auto& item = (*shared)[i];
                // Another Send of the same item may have been taken while this one's check waited.
                if (!self->canAddTransferTask(item, target))
                    continue;
                if (!present[i]) {
                    self->toast("FileTrans.openFileFail");
                    continue;
                }
                const int64_t index = self->getTaskIndex();
                const std::string uuid = uuidText();
                self->addLocalStatusItem(index, item, target, *item.transferUrl, uuid);
                Log::info("文件传输-上传任务-" + item.name + "-" + std::to_string(index) + "-" + *item.transferUrl +
                          "-" + target);
                auto group = uploadGroup(index, uuid, *item.transferUrl);
                group.uploadTargetPath = target;
                groups.push_back(std::move(group));
            }
            Log::info("文件传输-上传任务数-" + std::to_string(asked) + "-" + std::to_string(shared->size()) + "-" +
                      std::to_string(groups.size()));
            if (groups.empty())
                return;
            self->localManager().addTransferTaskGroup(std::move(groups));
            if (auto view = self->controller())
                view->scrollStatusListToTop();
        });
}

void FileTransferViewModel::addUploadTransferTaskForRetry(const std::vector<FileTransferStatusListModel>& items) {
    auto rows = std::make_shared<std::vector<FileTransferStatusListModel>>(filterRetryItems(items));
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    localWork_->run<std::vector<bool>>(
        [rows] {
            std::vector<bool> present;
            for (const auto& row : *rows) {
                const auto source = FileTransferFileUntil::filePath(row.transferUrl);
                std::error_code error;
                present.push_back(source && fs::exists(fs::symlink_status(*source, error)));
            }
            return present;
        },
        [weak, rows, items](std::vector<bool> present) {
            auto self = weak.lock();
            if (!self)
                return;
            std::vector<FileTransferGrouInfo> groups;
            for (size_t i = 0; i < rows->size() && i < present.size(); ++i) {
                auto row = (*rows)[i];
                if (!present[i])
                    continue;
                // Removed, or retried already, while its source was looked for.
                if (!self->findStatusItem(row.index))
                    continue;
                const int64_t oldIndex = row.index;
                row.index = self->getTaskIndex();
                row.status = FileTransferStatusModel::wait(false);
                // The row names the peer's temporary files of this attempt, so a later resume or cancel finds them.
                row.uuidSting = uuidText();
                self->updateStatusItem(oldIndex, row);
                Log::info("文件传输-重试上传-" + row.name.value_or("") + "-" + std::to_string(row.index));
                auto group = uploadGroup(row.index, row.uuidSting, row.transferUrl);
                group.uploadTargetPath = row.acceptPath;
                groups.push_back(std::move(group));
            }
            Log::info("文件传输-重试上传数-" + std::to_string(items.size()) + "-" + std::to_string(groups.size()));
            if (!groups.empty()) {
                self->localManager().addTransferTaskGroup(std::move(groups));
                return;
            }
            self->showTransferStartToast();
            if (!items.empty())
                self->markRetryFailed(items.front());
        });
}

std::vector<FileTransferStatusListModel>
FileTransferViewModel::filterRetryItems(const std::vector<FileTransferStatusListModel>& items) const {
    std::vector<FileTransferStatusListModel> kept;
    for (const auto& item : items) {
        const bool duplicate =
            std::any_of(statusFileDataSource.begin(), statusFileDataSource.end(), [&](const auto& row) {
                return isUnfinished(row) && row.name == item.name && row.acceptPath && item.acceptPath &&
                       *row.acceptPath == *item.acceptPath && row.sendPath && item.sendPath &&
                       *row.sendPath == *item.sendPath;
            });
        if (!duplicate)
            kept.push_back(item);
    }
    return kept;
}
