#pragma once

#include "Common/Tools/JsonCodable.h"

#include <array>
#include <string_view>

// The side of a pane, a file row or a task row: this machine (a task of this side is an upload) or the peer.
enum class FileTransferListType { local, remote };

inline constexpr std::array<std::string_view, 2> kFileTransferListTypeNames = {"local", "remote"};

template <> struct json::Codec<FileTransferListType> {
    static bool decode(Node node, FileTransferListType& out, Decoder& decoder);
    static void encode(Writer& writer, FileTransferListType value);
};
