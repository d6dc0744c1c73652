// Compressed file lists from the peer: inflated under a cap and decoded as listings and transfer lists.
#include "Proto/CompressedList.h"
#include "Proto/FileTransferAnswers.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kCap = 1 << 20;
    if (const auto inflated = CompressedList::inflate(bytes, kCap)) {
        FUZZ_CHECK(inflated->size() <= kCap);
    }
    FeatureLevels levels;
    levels.fileTransferFtp = 2;
    VexoPb_FileDirectory listing;
    listing.set_dir_data(std::string(bytes));
    (void)FileTransferAnswers::listingEntries(listing, levels);
    VexoPb_FileTransferSendResponse send;
    send.set_list_data(std::string(bytes));
    (void)FileTransferAnswers::sendResponseFiles(send, levels);
    return 0;
}
