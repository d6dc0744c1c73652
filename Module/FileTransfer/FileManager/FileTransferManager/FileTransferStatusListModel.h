#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileConflictHandle.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFiniteDouble.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferGroupFileInfo.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferListType.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// One row of the transfer list, and the stored transfer record of a task.
struct FileTransferStatusListModel {
    // The task id; the window takes the first record with a given index.
    int64_t index = 0;
    // local: an upload; remote: a download.
    FileTransferListType transferType = FileTransferListType::local;
    FileTransferStatusModel status;
    // Upload: file URL of the source. Download: the peer's path, percent-encoded, as a URL.
    std::string transferUrl;
    std::optional<std::string> name;
    // Picks the row's system icon.
    std::optional<std::string> fileType;
    std::optional<int64_t> size;
    std::optional<std::string> sendPath;
    // The peer's folder of an upload, the local folder of a download.
    std::optional<std::string> acceptPath;
    // Bytes per second.
    std::optional<float> speed;
    // Seconds.
    std::optional<FileTransferFiniteDouble> remainingTime;
    int64_t filePathsCount = 0;
    bool isDirectory = false;
    // A fresh UUID text for an upload; empty for a download.
    std::string uuidSting;
    // The files of a folder task not finished yet.
    std::optional<std::vector<std::shared_ptr<FileTransferGroupFileInfo>>> fileInfos;
    // The same object as its entry in fileInfos while the program runs.
    std::shared_ptr<FileTransferGroupFileInfo> currentFile;
    uint64_t lastTransferedByte = 0;
    uint64_t totalByte = 0;
    std::optional<FileTransferFileConflictHandle> conflictStrategy;

    static constexpr auto jsonFields() {
        using M = FileTransferStatusListModel;
        return std::tuple{json::field("index", &M::index),
                          json::field("transferType", &M::transferType),
                          json::field("status", &M::status),
                          json::field("transferUrl", &M::transferUrl),
                          json::field("name", &M::name),
                          json::field("fileType", &M::fileType),
                          json::field("size", &M::size),
                          json::field("sendPath", &M::sendPath),
                          json::field("acceptPath", &M::acceptPath),
                          json::field("speed", &M::speed),
                          json::field("remainingTime", &M::remainingTime),
                          json::field("filePathsCount", &M::filePathsCount),
                          json::field("isDirectory", &M::isDirectory),
                          json::field("uuidSting", &M::uuidSting),
                          json::field("fileInfos", &M::fileInfos),
                          json::optionalPointer("currentFile", &M::currentFile),
                          json::field("lastTransferedByte", &M::lastTransferedByte),
                          json::field("totalByte", &M::totalByte),
                          json::field("conflictStrategy", &M::conflictStrategy)};
    }
};
