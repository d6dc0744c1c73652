// What a controller can send a simulated device: the connect data of a peer, then any bytes on a data channel.
// The device decodes and answers them on its queue; nothing it is sent may crash it.
#include "DevService/SimDevice/SimDevice.h"
#include "Quarn/quarn.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    SimDeviceOptions options;
    options.deviceId = "fuzz-device";
    // No frames on a clock: each input is handled alone.
    options.framesPerSecond = 0;
    auto device = SimDevice::create(options);
    const uint32_t channel = QuarnChannelControl + (data[0] & 3);
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // The same bytes serve as the peer's connect data when the first byte says so.
    device->peerChanged(1, ConnectionPeerConnecting, (data[0] & 4) ? bytes : std::string());
    device->peerChanged(1, ConnectionPeerConnected, {});
    device->dataReceived(1, channel, bytes);
    device->sync();
    return 0;
}
