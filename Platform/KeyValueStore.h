#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A named store of byte values kept on disk, safe to use from any thread. The program installs the opener once at
// launch (with the stores' root folder); stores are then opened by id.
class KeyValueStore {
public:
    using Opener = std::function<std::shared_ptr<KeyValueStore>(const std::string& id)>;

    virtual ~KeyValueStore() = default;

    [[nodiscard]] virtual std::optional<std::string> data(std::string_view key) const = 0;
    // False when the value could not be stored; the previous value then stays.
    virtual bool setData(std::string_view key, std::string_view value) = 0;
    // True when no value is stored under the key afterwards.
    virtual bool removeValue(std::string_view key) = 0;
    [[nodiscard]] virtual std::vector<std::string> allKeys() const = 0;

    // Typed values, stored as fixed-size little-endian bytes; a value of another size reads as nothing.
    bool setString(std::string_view key, std::string_view value) { return setData(key, value); }
    [[nodiscard]] std::optional<std::string> string(std::string_view key) const { return data(key); }
    bool setBool(std::string_view key, bool value);
    [[nodiscard]] std::optional<bool> boolValue(std::string_view key) const;
    bool setInt32(std::string_view key, int32_t value);
    [[nodiscard]] std::optional<int32_t> int32Value(std::string_view key) const;
    bool setInt64(std::string_view key, int64_t value);
    [[nodiscard]] std::optional<int64_t> int64Value(std::string_view key) const;
    bool setDouble(std::string_view key, double value);
    [[nodiscard]] std::optional<double> doubleValue(std::string_view key) const;

    // Installs the process-wide opener (an empty one removes it).
    static void setOpener(Opener opener);
    // The store with this id, or nothing when no opener is installed or the store cannot be opened.
    [[nodiscard]] static std::shared_ptr<KeyValueStore> open(const std::string& id);
};
