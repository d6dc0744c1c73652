#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The keychain's fallback when no Secret Service answers: one file readable by this user only (0600) inside a
// folder of its own (0700). Every change rewrites the file through a temporary file and a rename.
class KeychainFile final {
public:
    using Items = std::map<std::pair<std::string, std::string>, std::string>;

    explicit KeychainFile(std::filesystem::path folder);

    // Nothing when the file exists but cannot be read; an empty map when there is no file yet. Lines that hold no
    // item are set aside as they are (damagedLines) and written back by the next store, never dropped.
    [[nodiscard]] std::optional<Items> load();
    bool store(const Items& items) const;
    [[nodiscard]] const std::vector<std::string>& damagedLines() const { return damaged_; }

    [[nodiscard]] std::filesystem::path path() const { return folder_ / "items"; }

private:
    bool prepareFolder() const;

    std::filesystem::path folder_;
    std::vector<std::string> damaged_;
};
