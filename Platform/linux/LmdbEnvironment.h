#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KeyValueStore;
struct MDB_env;

// One LMDB environment holding every key-value store of the program, each under a key prefix of its own. A
// process opens a folder's environment once; opening it again returns the same environment while it lives.
class LmdbEnvironment final : public std::enable_shared_from_this<LmdbEnvironment> {
public:
    ~LmdbEnvironment();
    LmdbEnvironment(const LmdbEnvironment&) = delete;
    LmdbEnvironment& operator=(const LmdbEnvironment&) = delete;

    // Creates the folder (user-only) when missing; nothing when the environment cannot be opened.
    [[nodiscard]] static std::shared_ptr<LmdbEnvironment> open(const std::filesystem::path& folder);
    // Where the program keeps its stores: "KeyValueStore" inside Application Support.
    [[nodiscard]] static std::filesystem::path defaultFolder();
    // Opens the environment in the folder and installs it as KeyValueStore's opener; false when it cannot be
    // opened (stores then cannot be opened either).
    static bool initialize(const std::filesystem::path& folder = defaultFolder());

    // The store with this id; the id may hold any text.
    [[nodiscard]] std::shared_ptr<KeyValueStore> store(const std::string& id);

    [[nodiscard]] std::optional<std::string> get(std::string_view key) const;
    bool put(std::string_view key, std::string_view value);
    bool erase(std::string_view key);
    [[nodiscard]] std::vector<std::string> keysWithPrefix(std::string_view prefix) const;
    [[nodiscard]] size_t maxKeySize() const { return maxKeySize_; }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

private:
    LmdbEnvironment(MDB_env* env, std::filesystem::path folder);

    MDB_env* env_;
    std::filesystem::path folder_;
    size_t maxKeySize_;
    unsigned int dbi_ = 0;
};
