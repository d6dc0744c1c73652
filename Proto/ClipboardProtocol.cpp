#include "Proto/ClipboardProtocol.h"

#include "Proto/VexoPb.h"

#include <algorithm>
#include <limits>
#include <random>

VexoPb_ClipboardFormat ClipboardProtocol::format(ClipboardFormatKind kind) {
    VexoPb_ClipboardFormat format;
    switch (kind) {
    case ClipboardFormatKind::text8:
        format.set_id(kText8Id);
        break;
    case ClipboardFormatKind::bitmap:
        format.set_id(kBitmapId);
        break;
    case ClipboardFormatKind::unicodeText:
        format.set_id(kUnicodeTextId);
        break;
    case ClipboardFormatKind::html:
        format.set_id(kHtmlId);
        format.set_name("HTML Format");
        break;
    case ClipboardFormatKind::fileDescriptors:
        format.set_id(kFileDescriptorsId);
        format.set_name("FileGroupDescriptorW");
        break;
    case ClipboardFormatKind::fileContents:
        format.set_id(kFileContentsId);
        format.set_name("FileContents");
        break;
    case ClipboardFormatKind::unknown:
        break;
    }
    return format;
}

ClipboardFormatKind ClipboardProtocol::recognize(const VexoPb_ClipboardFormat& format) {
    switch (format.id()) {
    case kText8Id:
        return ClipboardFormatKind::text8;
    case kBitmapId:
        return ClipboardFormatKind::bitmap;
    case kUnicodeTextId:
        return ClipboardFormatKind::unicodeText;
    default:
        break;
    }
    if (format.name() == "HTML Format") {
        return ClipboardFormatKind::html;
    }
    if (format.name() == "FileGroupDescriptorW") {
        return ClipboardFormatKind::fileDescriptors;
    }
    if (format.name() == "FileContents") {
        return ClipboardFormatKind::fileContents;
    }
    return ClipboardFormatKind::unknown;
}

ClipboardFormatKind ClipboardProtocol::askedFormat(uint32_t formatId) {
    switch (formatId) {
    case kText8Id:
        return ClipboardFormatKind::text8;
    case kBitmapId:
        return ClipboardFormatKind::bitmap;
    case kUnicodeTextId:
        return ClipboardFormatKind::unicodeText;
    case kHtmlId:
        return ClipboardFormatKind::html;
    default:
        return ClipboardFormatKind::unknown;
    }
}

std::string ClipboardProtocol::blockKey(uint32_t taskNumber, uint32_t formatId, int64_t seconds) {
    return std::to_string(taskNumber) + "_" + std::to_string(formatId) + "_" + std::to_string(seconds);
}

int32_t ClipboardProtocol::blockCount(std::size_t dataSize) {
    const std::size_t blocks = dataSize / kBlockSize + (dataSize % kBlockSize != 0 ? 1 : 0);
    return static_cast<int32_t>(std::min<std::size_t>(blocks, std::numeric_limits<int32_t>::max()));
}

std::string_view ClipboardProtocol::block(std::string_view data, int32_t blockId) {
    if (blockId < 1 || blockId > blockCount(data.size())) {
        return {};
    }
    return data.substr(static_cast<std::size_t>(blockId - 1) * kBlockSize, kBlockSize);
}

uint32_t ClipboardProtocol::segmentCount(std::size_t descriptorCount) {
    const std::size_t segments = descriptorCount / kSegmentSize + (descriptorCount % kSegmentSize != 0 ? 1 : 0);
    return static_cast<uint32_t>(std::min<std::size_t>(segments, std::numeric_limits<uint32_t>::max()));
}

std::pair<std::size_t, std::size_t> ClipboardProtocol::segmentRange(std::size_t descriptorCount, uint32_t segment) {
    const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(segment) * kSegmentSize, descriptorCount);
    return {first, std::min(first + kSegmentSize, descriptorCount)};
}

uint32_t ClipboardProtocol::contentsPieceLength(uint64_t fileSize, uint64_t received) {
    if (received >= fileSize) {
        return 0;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(kContentsPieceSize, fileSize - received));
}

bool ClipboardProtocol::succeeded(int err) {
    return err == vexo_pb::CB_SUCCEEDED;
}

uint32_t ClipboardProtocol::newTaskNumber(const std::function<bool(uint32_t)>& inUse) {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<uint32_t> distribution;
    for (;;) {
        const uint32_t number = distribution(generator);
        if (!inUse || !inUse(number)) {
            return number;
        }
    }
}
