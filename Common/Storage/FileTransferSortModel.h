#pragma once

#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <string>
#include <tuple>

// The column a file list is sorted by, and its direction.
struct FileTransferSortDescriptor {
    std::string key;
    bool ascending = true;

    friend bool operator==(const FileTransferSortDescriptor&, const FileTransferSortDescriptor&) = default;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("key", &FileTransferSortDescriptor::key),
                          json::field("ascending", &FileTransferSortDescriptor::ascending)};
    }
};

// The sort settings of the two file lists of a file-transfer window.
struct FileTransferSortModel {
    std::optional<FileTransferSortDescriptor> localSortTag;
    std::optional<FileTransferSortDescriptor> remoteSortTag;

    friend bool operator==(const FileTransferSortModel&, const FileTransferSortModel&) = default;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("localSortTag", &FileTransferSortModel::localSortTag),
                          json::field("remoteSortTag", &FileTransferSortModel::remoteSortTag)};
    }
};
