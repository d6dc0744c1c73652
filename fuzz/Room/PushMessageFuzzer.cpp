// Push texts of the signalling service, as the home connection and the session decode them.
#include "Module/Room/RoomPushMessage.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto message = RoomPushMessage::decode(text);
    if (!message)
        return 0;
    FUZZ_CHECK(roomMessageType(rawValue(message->type)) == message->type);
    if (const auto* wake = message->payload<WakeOnLanModel>(); wake && wake->targetDevice) {
        // A device that passes the address checks has every part a wake-up packet is built from.
        if (wake->targetDevice->hasValidWakeAddress()) {
            FUZZ_CHECK(wake->targetDevice->innerIP && wake->targetDevice->subnetMask && wake->targetDevice->mac);
            FUZZ_CHECK(wake->targetDevice->mac->size() == 17);
        }
        (void)wake->targetDevice->description();
    }
    if (const auto* refresh = message->payload<TriggerDeviceAppListRefresh>())
        (void)refresh->deviceID.size();
    return 0;
}
