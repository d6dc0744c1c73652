#pragma once

#include <cstddef>
#include <optional>
#include <string>

// One representation of one pasteboard item: the item's position and one of its type names.
struct ClipboardItemData {
    std::optional<size_t> item;
    std::optional<std::string> type;
};
