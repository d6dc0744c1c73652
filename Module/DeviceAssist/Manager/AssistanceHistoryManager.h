#pragma once

#include "Platform/Result.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The partners a signed-in user has assisted: device ids per user in the settings, the access code that last
// worked per device id in one keychain item shared by every user of this account. Main thread only.
class AssistanceHistoryManager final {
public:
    using DeviceCodes = std::map<std::string, std::string>;

    static constexpr std::size_t kMaxHistoryCount = 10;
    static constexpr const char* kDeviceCodesAccount = "KAVO-TOLM-MAC#assistanceDeviceCodes";

    AssistanceHistoryManager() = delete;

    // Newest first.
    [[nodiscard]] static std::vector<std::string> historyList(const std::string& userId);
    [[nodiscard]] static bool hasHistory(const std::string& userId);
    static void addHistory(const std::string& deviceId, const std::optional<std::string>& code,
                           const std::string& userId);
    static void removeHistory(const std::string& deviceId, const std::string& userId);

    static void saveDeviceCodeToKeychain(const std::string& deviceId, const std::string& code);
    static void removeDeviceCodeFromKeychain(const std::string& deviceId);
    // Empty when the item is missing, unreadable or malformed.
    [[nodiscard]] static DeviceCodes loadDeviceCodes();
    // Nothing on success.
    [[nodiscard]] static std::optional<Error> storeDeviceCodes(const DeviceCodes& codes);

private:
    // What reading the item gave. `readable` false: the keyring did not answer, and the item is kept as it is.
    // Readable with an error: the item is there but does not decode.
    struct StoredCodes {
        bool readable = false;
        Result<DeviceCodes> codes = DeviceCodes();
    };
    // The stored map, empty when no item exists.
    [[nodiscard]] static StoredCodes readDeviceCodes();
    // Reads, changes and writes the map back; a failure at any step is logged after failureLine.
    static void changeDeviceCodes(const std::string& failureLine, const std::function<void(DeviceCodes&)>& change);
};
