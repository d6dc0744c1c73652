#pragma once

#include "Extension/RawEnum.h"

#include <array>
#include <cstdint>

// The buttons of a transfer-list row, by the number the row's cell reports.
enum class FileTransferAction { open, delete_, cancel, retry, start, stop };

template <> struct RawValues<FileTransferAction> {
    static constexpr auto cases = std::to_array<RawCase<FileTransferAction, std::int64_t>>({
        {FileTransferAction::open, 0},
        {FileTransferAction::delete_, 1},
        {FileTransferAction::cancel, 2},
        {FileTransferAction::retry, 3},
        {FileTransferAction::start, 4},
        {FileTransferAction::stop, 5},
    });
};
