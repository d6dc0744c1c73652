#pragma once

#include "Common/Tools/JsonCodable.h"
#include "Proto/FileTransferRequests.h"

#include <array>
#include <string_view>

// What to do with a transferred item whose name already exists at the target. The case order is the stored order.
enum class FileTransferFileConflictHandle { none, override, reserve, skip, resusm };

inline constexpr std::array<std::string_view, 5> kFileTransferFileConflictHandleNames = {"none", "override", "reserve",
                                                                                         "skip", "resusm"};

// The same answer as the request builders name it.
[[nodiscard]] ConflictChoice conflictChoice(FileTransferFileConflictHandle handle);

template <> struct json::Codec<FileTransferFileConflictHandle> {
    static bool decode(Node node, FileTransferFileConflictHandle& out, Decoder& decoder);
    static void encode(Writer& writer, FileTransferFileConflictHandle value);
};
