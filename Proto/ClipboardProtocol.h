#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// The clipboard formats this system exchanges, named after the Windows clipboard's numbering.
enum class ClipboardFormatKind { unknown, text8, bitmap, unicodeText, html, fileDescriptors, fileContents };

// Sizes, numbers and keys of the clipboard exchange.
class ClipboardProtocol final {
public:
    static constexpr uint32_t kText8Id = 1;
    static constexpr uint32_t kBitmapId = 8;
    static constexpr uint32_t kUnicodeTextId = 13;
    static constexpr uint32_t kHtmlId = 3434;
    static constexpr uint32_t kFileDescriptorsId = 5656;
    static constexpr uint32_t kFileContentsId = 7878;

    // Data travels in blocks of this size (the last one shorter), descriptors in segments of this many, file
    // contents in pieces of this size.
    static constexpr std::size_t kBlockSize = 131072;
    static constexpr std::size_t kSegmentSize = 1500;
    static constexpr uint32_t kContentsPieceSize = 358400;
    // The flags every contents request of ours carries; an owner refuses a request with flags 1.
    static constexpr uint32_t kContentsRequestFlags = 2;
    static constexpr uint32_t kRefusedContentsFlags = 1;
    // Windows attribute values; a reader takes a set folder bit as a folder.
    static constexpr uint32_t kFolderAttributes = 16;
    static constexpr uint32_t kFileAttributes = 128;

    // The format as this system announces it: its number, and its registered name for the registered formats.
    [[nodiscard]] static VexoPb_ClipboardFormat format(ClipboardFormatKind kind);
    // A peer's format: by the decimal text of its number ("1", "8", "13") first, then by its registered name
    // (a peer may number its registered formats otherwise).
    [[nodiscard]] static ClipboardFormatKind recognize(const VexoPb_ClipboardFormat& format);
    // The format a data ask wants: a standard number, or 3434 for HTML.
    [[nodiscard]] static ClipboardFormatKind askedFormat(uint32_t formatId);

    // "<task>_<format>_<seconds>", e.g. 7_13_300.
    [[nodiscard]] static std::string blockKey(uint32_t taskNumber, uint32_t formatId, int64_t seconds);
    // The data length divided by the block size, rounded up; saturates at the int32 limit.
    [[nodiscard]] static int32_t blockCount(std::size_t dataSize);
    // Block n (from 1) of the data; empty for a number outside 1...blockCount.
    [[nodiscard]] static std::string_view block(std::string_view data, int32_t blockId);

    [[nodiscard]] static uint32_t segmentCount(std::size_t descriptorCount);
    // Positions [first, last) of the descriptors in segment k (from 0).
    [[nodiscard]] static std::pair<std::size_t, std::size_t> segmentRange(std::size_t descriptorCount,
                                                                          uint32_t segment);

    // The length of the next piece of a file of which `received` bytes arrived already.
    [[nodiscard]] static uint32_t contentsPieceLength(uint64_t fileSize, uint64_t received);

    // Only CB_SUCCEEDED is a success: 0, CB_FAILED and unnamed numbers are failures.
    [[nodiscard]] static bool succeeded(int err);
    [[nodiscard]] static bool isFolder(uint32_t fileAttributes) { return (fileAttributes & kFolderAttributes) != 0; }

    // A random task number that `inUse` does not report as taken by another task of this side.
    [[nodiscard]] static uint32_t newTaskNumber(const std::function<bool(uint32_t)>& inUse);
};
