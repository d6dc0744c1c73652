#pragma once

#include <cstdint>

// The state of one file of a task as the window shows it.
struct FileTransferGroupFileStatus {
    enum class Kind { transferring, unowned, paused, failed, completed };

    Kind kind = Kind::unowned;
    // Bytes of the file reached; only for transferring.
    uint64_t offset = 0;

    static FileTransferGroupFileStatus transferring(uint64_t offset) { return {Kind::transferring, offset}; }
    static FileTransferGroupFileStatus of(Kind kind) { return {kind, 0}; }
    friend bool operator==(const FileTransferGroupFileStatus&, const FileTransferGroupFileStatus&) = default;
};
