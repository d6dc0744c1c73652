#pragma once

#include "Common/Storage/FileTransferSortModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferListType.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The orders of a file table's rows and where the chosen order of each device and side is kept.
namespace FileTransferTableSorting {

// The column identifiers, which are also the sort keys.
inline constexpr std::string_view kFileName = "fileName";
inline constexpr std::string_view kModificationDate = "modificationDate";
inline constexpr std::string_view kFileType = "fileType";
inline constexpr std::string_view kFileSize = "fileSize";

using StoredOrders = std::map<std::string, FileTransferSortModel>;

// Sorts stably by the key: names as the locale orders them with numbers by value, types by code point after
// canonical normalisation, sizes with none as 0, dates with none as `now` (seconds since 1970). Any other key
// leaves the rows as they are.
void sortRows(std::vector<FileTransferModel>& rows, const FileTransferSortDescriptor& order, double now);

// The same text under Unicode canonical equivalence.
[[nodiscard]] bool canonicallyEqual(std::string_view a, std::string_view b);

// The order a side opens with: its stored half for the device, else by name ascending.
[[nodiscard]] FileTransferSortDescriptor
storedOrder(const StoredOrders& stored, const std::optional<std::string>& deviceId, FileTransferListType side);
// The stored orders with the side's half for the device replaced; the other half and other devices kept.
[[nodiscard]] StoredOrders withOrder(StoredOrders stored, const std::string& deviceId, FileTransferListType side,
                                     const FileTransferSortDescriptor& order);

} // namespace FileTransferTableSorting
