#pragma once

#include "Platform/KeyValueStore.h"

#include <memory>
#include <string>

class LmdbEnvironment;

// One store inside the shared environment: its keys live under a prefix made from the store id, escaped so that
// no id can reach into another store's keys.
class LmdbKeyValueStore final : public KeyValueStore {
public:
    LmdbKeyValueStore(std::shared_ptr<LmdbEnvironment> environment, const std::string& id);

    [[nodiscard]] std::optional<std::string> data(std::string_view key) const override;
    bool setData(std::string_view key, std::string_view value) override;
    bool removeValue(std::string_view key) override;
    [[nodiscard]] std::vector<std::string> allKeys() const override;

    // The id with every byte outside [A-Za-z0-9._-] written as %XX; never holds '/'.
    [[nodiscard]] static std::string safeName(const std::string& id);

private:
    [[nodiscard]] std::optional<std::string> fullKey(std::string_view key) const;

    std::shared_ptr<LmdbEnvironment> environment_;
    std::string prefix_;
};
