/*
 * Tells the two directions of a transfer apart and gives each a fixed text through the RawValues
 * specialisation.
 */
#pragma once

#include "Extension/RawEnum.h"

#include <array>

// The direction of a transfer task.
enum class FileTransferType { upload, download };

template <> struct RawValues<FileTransferType> {
    static constexpr auto cases = std::to_array<RawCase<FileTransferType>>(
        {{FileTransferType::upload, "upload"}, {FileTransferType::download, "download"}});
};
