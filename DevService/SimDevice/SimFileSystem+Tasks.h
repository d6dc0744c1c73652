#pragma once

#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileHandle.h"

#include <filesystem>
#include <string>
#include <vector>

// An upload of the program into the device.
struct SimFileSystem::Incoming {
    uint32_t peer = 0;
    std::string uniqueId;
    // The folder the task goes into, and the name it makes there.
    std::filesystem::path target;
    std::string folderName;
    std::string topName;
    vexo_pb::FileOperationStrategy strategy = vexo_pb::FOS_UNSPECIFIED;
    std::vector<VexoPb_FileInfo> files;
    std::vector<std::filesystem::path> relPaths;
    // 1-based index of the file being received; 0 before the first ask.
    int32_t current = 0;
    FileTransferFileHandle temp;
    uint64_t offset = 0;
    uint64_t receivedBytes = 0;
    // The block the file continues with; blocks count from 0 at the resume point.
    int32_t nextBlock = 0;
};

// A download the device pushes to the program.
struct SimFileSystem::Outgoing {
    struct File {
        std::string relPath;
        std::filesystem::path host;
        uint64_t size = 0;
        uint64_t modified = 0;
    };
    enum class Stage { asking, sending, completing, finishing, held };

    uint32_t peer = 0;
    int32_t taskId = 0;
    std::vector<File> files;
    // 0-based index of the file being moved.
    std::size_t current = 0;
    Stage stage = Stage::asking;
    FileTransferFileHandle source;
    uint64_t offset = 0;
    int32_t nextBlockId = 0;
    int32_t blocksSent = 0;
    int32_t blocksConfirmed = 0;
    bool lastSent = false;
    bool speedy = false;
    uint64_t pushedBytes = 0;
};
