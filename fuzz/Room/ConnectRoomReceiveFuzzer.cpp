// Whatever a device sends on a session channel, as the connection room decodes and dispatches it (an echo request
// is answered through the engine bridge).
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto room = [] {
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        return ControllerConnectRoom::make("fuzz-device", ControllerConnectRoomType::control, std::nullopt);
    }();
    if (size == 0)
        return 0;
    const auto channel = static_cast<SentProtoBufMessageChannel>(data[0] % 3);
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)room->pbReceiveData(channel, bytes, static_cast<int32_t>(bytes.size()), "fuzz");
    return 0;
}
