#pragma once

#include <cstdint>
#include <string>

// The add-device guide's figures: the account line and the device count its close reports.
class DeviceGuideViewModel final {
public:
    // Phones, computers and TVs of the stored device groups; 1 before any were loaded.
    [[nodiscard]] static int64_t storedDeviceCount();
    // Reports the guide's close with that count.
    static void reportClose();
    // The account step's line: "()" filled with the e-mail address (overseas) or the phone number.
    [[nodiscard]] static std::string accountText();
};
