#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferIcon.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferListType.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// One row of the local or the remote file table.
struct FileTransferModel {
    // A part of the name in UTF-16 units, as the name editor selects it.
    struct TextRange {
        std::size_t location = 0;
        std::size_t length = 0;
        friend bool operator==(const TextRange&, const TextRange&) = default;
    };

    FileTransferListType transferType = FileTransferListType::local;
    std::string name;
    std::optional<FileTransferIcon> icon;
    std::optional<std::string> sizeDes;
    std::optional<int64_t> size;
    std::optional<std::string> type;
    std::optional<std::string> time;
    // Seconds since 1970.
    std::optional<double> modificationDate;
    // A local item's path, or the peer's full path of a remote entry.
    std::string path;
    // File URL of a local item; absent for remote rows.
    std::optional<std::string> transferUrl;
    // The peer's entry type, unknown numbers kept as they came; absent for local rows.
    std::optional<int32_t> remoteType;
    bool isSelected = false;
    bool isDirectory = false;

    // The part of the name preselected when the row is renamed; nothing selects the whole name (folders, drives,
    // names without an extension).
    [[nodiscard]] std::optional<TextRange> renameSelectionRange() const;
};
