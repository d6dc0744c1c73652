// Feeds any bytes to the event library's stored-log file and batch readers: what they accept must survive being
// written and read again unchanged.
#include "MorvithSDK/Event.h"
#include "MorvithSDK/StoredLogsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto batches = Morvith::StoredLogsFile::decode(text)) {
        if (Morvith::StoredLogsFile::decode(Morvith::StoredLogsFile::encode(*batches)) != batches)
            std::abort();
    }
    if (auto events = Morvith::decodeBatch(text)) {
        auto again = Morvith::encodeBatch(*events);
        if (!again || Morvith::decodeBatch(*again) != events)
            std::abort();
    }
    return 0;
}
