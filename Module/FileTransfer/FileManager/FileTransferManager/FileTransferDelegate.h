#pragma once

#include "Common/ControllerRoom/SentProtoBufMessageChannel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileConflictHandle.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferGrouInfo.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferGroupFileStatus.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferResultInfo.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferTaskInfoModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferType.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The engine's way to its window: the window model implements it, the managers, task queues and operations hold
// it weakly. Requests to the peer go through it; everything else is a report the window moves to its own thread.
class FileTransferDelegate {
public:
    virtual ~FileTransferDelegate() = default;

    // The user's answers for the conflicting tasks, by task id.
    [[nodiscard]] virtual Promise<std::map<int64_t, FileTransferFileConflictHandle>>
    transferFileConflict(const std::vector<FileTransferGrouInfo>& tasks) = 0;
    // Sent through the window's connection: no channel or control, 20 s; file, 30 s and a refusal withdraws the
    // wait. Without a window or connection it fails at once.
    [[nodiscard]] virtual Promise<VexoPb_RpcResponse>
    sendFileTransferRequest(VexoPb_RpcRequest request,
                            std::optional<SentProtoBufMessageChannel> channel = std::nullopt,
                            std::function<void(int)> channelResult = nullptr) = 0;
    // An answer to one of the peer's requests, on the control channel.
    virtual void sendFileTransferResponse(const VexoPb_RpcResponse& response) = 0;
    [[nodiscard]] virtual bool isSupportListCompress() = 0;
    virtual void transferSizeIndicator(int64_t index, uint64_t size) = 0;
    virtual bool updateTaskTotalBytes(const std::shared_ptr<FileTransferTaskInfoModel>& info) = 0;
    virtual void updateTaskFileInfos(const std::shared_ptr<FileTransferTaskInfoModel>& info) = 0;
    virtual void transferFileProgressDetail(int64_t index, const FileTransferOperationFileInfo& fileInfo,
                                            const std::optional<std::string>& local,
                                            FileTransferGroupFileStatus status) = 0;
    virtual void transferProgress(int64_t index, uint64_t transferredBytes, float progress, float speed,
                                  double remainingTime) = 0;
    virtual void transferCompleted(int64_t index, const std::string& url, const FileTransferResultInfo& info) = 0;
    virtual void transferFailed(int64_t index, const Error& error, const FileTransferResultInfo& info) = 0;
    virtual void transferPaused(int64_t index, const FileTransferResultInfo& info, bool autoPause) = 0;
    virtual void waitingTaskPaused(int64_t index, bool autoPause) = 0;
    virtual void transferFileDeleted(FileTransferType type, int64_t index, const std::string& url) = 0;
    // The peer's levels through the window's connection; absent without window, connection or echo answer.
    [[nodiscard]] virtual std::optional<VexoPb_FeatureFlag> peerFeatureList() { return std::nullopt; }
};
