// What wake-on-LAN reads from outside: the address, mask and MAC of a push (three lines) and the service's reply
// to a wake request (the whole input as JSON).
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Tools/WakeOnLanManager.h"
#include "Module/NowDevice/ViewModel/WakeOnLanReqModel.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    std::string address, mask, mac;
    std::getline(lines, address);
    std::getline(lines, mask);
    std::getline(lines, mac);

    if (const auto broadcast = WakeOnLanManager::calculateBroadcastAddress(address, mask)) {
        // Whatever came in, what goes out is a plain dotted address.
        FUZZ_CHECK(WakeOnLanManager::calculateBroadcastAddress(*broadcast, "255.255.255.255") == *broadcast);
        FUZZ_CHECK(broadcast->size() >= 7 && broadcast->size() <= 15);
    }
    if (const auto packet = WakeOnLanManager::createMagicPacket(mac)) {
        FUZZ_CHECK(packet->size() == 102);
        for (size_t i = 0; i < 6; ++i)
            FUZZ_CHECK((*packet)[i] == 0xFF);
        for (size_t i = 12; i < packet->size(); ++i)
            FUZZ_CHECK((*packet)[i] == (*packet)[i - 6]);
    }

    if (auto reply = json::decode<DataResponse<WakeOnLanReqModel>>(text))
        (void)reply->data.description();
    return 0;
}
