// What a program can send a simulated device's file system: a run of file-transfer requests and answers, each
// framed as one kind byte, a two-byte length and the encoded message. Nothing it is sent may crash it or reach
// outside its folder.
#include "DevService/SimDevice/SimFileSystem.h"
#include "Quarn/quarn.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    FeatureLevels levels;
    levels.fileTransferFtp = data[0] & 3;
    levels.fileTransferFtp2 = (data[0] >> 2) & 3;
    std::deque<std::function<void()>> later;
    SimFileSystem fs([&data](uint32_t, uint32_t, VexoPb_Message) { return int32_t(data[0] >> 7); },
                     [&later](double, std::function<void()> work) { later.push_back(std::move(work)); },
                     [&levels] { return levels; });

    std::size_t at = 1;
    while (at + 3 <= size) {
        const uint8_t kind = data[at];
        const std::size_t length = std::min<std::size_t>(size - at - 3, data[at + 1] | (data[at + 2] << 8));
        const std::string bytes(reinterpret_cast<const char*>(data + at + 3), length);
        at += 3 + length;
        VexoPb_Message message;
        if (kind & 1) {
            if (!message.mutable_rpc_response()->mutable_file_transfer_ftp_response()->ParseFromString(bytes))
                continue;
        } else {
            if (!message.mutable_rpc_request()->mutable_file_transfer_ftp_request()->ParseFromString(bytes))
                continue;
        }
        fs.handle(1, QuarnChannelText, message);
        // Delayed pushes run between messages, a bounded number of them.
        for (int i = 0; i < 64 && !later.empty(); ++i) {
            auto work = std::move(later.front());
            later.pop_front();
            work();
        }
    }
    return 0;
}
