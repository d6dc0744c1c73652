// A peer's directory listing, compressed or not, made into the remote pane's rows.

#include "Module/FileTransfer/ViewModel/FileTransferRows.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses whether the peer compresses its listings.
    const bool compressed = data[0] & 1;
    VexoPb_FileDirectory listing;
    if (!listing.ParseFromArray(data + 1, int(size - 1)))
        return 0;
    const auto rows = FileTransferRows::remoteListing(listing, compressed);
    for (const auto& row : rows)
        (void)row.renameSelectionRange();
    return 0;
}
