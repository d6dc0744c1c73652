#pragma once

#include "Proto/FeatureLevels.h"
#include "Proto/VexoPb.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The user's choice for names that already exist at the target of an upload.
enum class ConflictChoice { none, override, keepBoth, skip, resume };

// The file-transfer requests as the client fills them, with their task numbers and upload blocks.
class FileTransferRequests final {
public:
    static constexpr std::size_t kBlockSize = 204800;
    // file_index of the messages about a whole task (the receive request, task completions).
    static constexpr int32_t kWholeTask = -1;
    static constexpr const char* kRootPath = ":/";
    static constexpr const char* kDefaultTargetPath = ":/Default";

    // (milliseconds since 1970 mod 500,000) x 4,000 + a random number below 4,000: never negative, always int32.
    [[nodiscard]] static int32_t transferTaskNumber(int64_t nowMilliseconds, uint32_t random);
    // The same at the current time with a fresh random number.
    [[nodiscard]] static int32_t newTransferTaskNumber();

    // Skip goes out as FOS_UNSPECIFIED: FOS_SKIP is never sent.
    [[nodiscard]] static vexo_pb::FileOperationStrategy strategy(ConflictChoice choice);

    // The blocks of an upload from its resume point: numbered from 0 at the resume point, at least one.
    struct UploadBlocks {
        uint64_t fileSize = 0;
        uint64_t resumePoint = 0;
        int64_t count = 0;

        // Offset and length of block `blockId` in the file.
        [[nodiscard]] std::pair<uint64_t, std::size_t> range(int64_t blockId) const;
    };
    // Absent when the resume point lies past the end of the file: that file fails.
    [[nodiscard]] static std::optional<UploadBlocks> uploadBlocks(uint64_t fileSize, uint64_t resumePoint);

    [[nodiscard]] static VexoPb_FileTransferFtpRequest readDir(int32_t requestNumber, const std::string& path);
    [[nodiscard]] static VexoPb_FileTransferFtpRequest removeDir(int32_t requestNumber, const std::string& path);
    [[nodiscard]] static VexoPb_FileTransferFtpRequest rename(const std::string& path, const std::string& newName);
    [[nodiscard]] static VexoPb_FileTransferFtpRequest dirCreate(const std::string& path);
    [[nodiscard]] static VexoPb_FileTransferFtpRequest removeFile(const std::string& path);
    [[nodiscard]] static VexoPb_FileTransferFtpRequest fileExist(const std::string& path,
                                                                 const std::vector<std::string>& names);
    // The file list goes compressed in list_data when the device takes compressed lists, else in files.
    [[nodiscard]] static VexoPb_FileTransferFtpRequest
    receiveRequest(int32_t task, const std::string& targetPath, const std::vector<VexoPb_FileInfo>& files,
                   ConflictChoice choice, const std::string& folderName, const std::string& taskUniqueId,
                   const FeatureLevels& peer);
    // A task that holds a file list of its own sends it compressed, whatever the device's level.
    [[nodiscard]] static VexoPb_FileTransferFtpRequest
    sendRequest(int32_t task, const std::string& path, const std::optional<std::vector<VexoPb_FileInfo>>& ownList);
    [[nodiscard]] static VexoPb_FileTransferFtpRequest ask(int32_t task, int32_t fileIndex, uint64_t lastModified,
                                                           uint64_t fileSize);
    [[nodiscard]] static VexoPb_FileTransferFtpRequest block(int32_t task, int32_t fileIndex, int32_t blockId,
                                                             std::string data);
    [[nodiscard]] static VexoPb_FileTransferFtpRequest complete(int32_t task, int32_t fileIndex,
                                                                vexo_pb::FileTransferError error);
    [[nodiscard]] static VexoPb_FileTransferFtpRequest clearSendTemp(const std::string& taskUniqueId);

    // Wrapped for the RPC layer, which gives it its id.
    [[nodiscard]] static VexoPb_RpcRequest rpc(VexoPb_FileTransferFtpRequest request);
};
