#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Pindle {

// The library's keychain items: generic passwords whose service is the program's bundle identifier
// ("com.sdk.pindle" without one) and whose account is the key. A value is a text or a map of texts.
class KeychainHelper final {
public:
    using Value = std::variant<std::string, std::map<std::string, std::string>>;

    static constexpr const char* deviceIDKey = "com.Pindle.keys.DeviceID";

    KeychainHelper() = delete;

    [[nodiscard]] static std::string service();
    // Nothing when there is no item, the keychain cannot be read or the bytes are not a value of ours.
    [[nodiscard]] static std::optional<Value> read(const std::string& key);
    // Replaces the item; true when the keychain kept the new one.
    static bool save(const Value& value, const std::string& key);
    // Raw bytes, for items whose form the caller owns.
    [[nodiscard]] static std::optional<std::string> readData(const std::string& key);
    static bool saveData(const std::string& data, const std::string& key);
};

} // namespace Pindle
