#pragma once

// The client's own view of a device.
enum class DeviceLocalStatus {
    online = 1,
    offline = 2,
    beConnect = 3,
    hasConnectByLocal = 4,
    hasConnectByOther = 5,
};
