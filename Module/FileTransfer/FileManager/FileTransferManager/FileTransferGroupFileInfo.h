#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

// One file of a folder task, shared (by std::shared_ptr) between a record's file list and its current file. A stored
// list is encoded off the main thread while the task goes on, so an entry is never changed once in a list: a change
// replaces it, in the list and as the current file.
class FileTransferGroupFileInfo final {
public:
    // Values of the keyed form: texts, or bytes.
    using KeyedValue = std::variant<std::string, std::vector<std::uint8_t>>;
    using KeyedArchive = std::map<std::string, KeyedValue>;

    // For decoding; every field at its default.
    FileTransferGroupFileInfo() = default;
    explicit FileTransferGroupFileInfo(std::string url, std::optional<std::string> localUrl = std::nullopt)
        : url(std::move(url)), localUrl(std::move(localUrl)) {}

    std::string relPath;
    uint64_t size = 0;
    uint64_t modifiedTime = 0;
    std::string url;
    std::optional<std::string> localUrl;
    // Carried through coding only.
    std::optional<std::vector<std::uint8_t>> localBookData;
    uint64_t resumePoint = 0;

    // The keyed form: numbers as decimal text, absent fields left out. Reading needs a non-empty "url" text;
    // every other key falls back to its default.
    [[nodiscard]] KeyedArchive encodeWithCoder() const;
    [[nodiscard]] static std::shared_ptr<FileTransferGroupFileInfo> initWithCoder(const KeyedArchive& archive);

    static constexpr auto jsonFields() {
        return std::tuple{json::field("relPath", &FileTransferGroupFileInfo::relPath),
                          json::field("size", &FileTransferGroupFileInfo::size),
                          json::field("modifiedTime", &FileTransferGroupFileInfo::modifiedTime),
                          json::field("url", &FileTransferGroupFileInfo::url),
                          json::field("localUrl", &FileTransferGroupFileInfo::localUrl),
                          json::field("localBookData", &FileTransferGroupFileInfo::localBookData),
                          json::field("resumePoint", &FileTransferGroupFileInfo::resumePoint)};
    }
};
