#include "Platform/linux/LmdbKeyValueStore.h"

#include "Platform/linux/LmdbEnvironment.h"

LmdbKeyValueStore::LmdbKeyValueStore(std::shared_ptr<LmdbEnvironment> environment, const std::string& id)
    : environment_(std::move(environment)), prefix_(safeName(id) + "/") {}

std::string LmdbKeyValueStore::safeName(const std::string& id) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    name.reserve(id.size());
    for (unsigned char c : id) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (plain) {
            name.push_back(static_cast<char>(c));
        } else {
            name.push_back('%');
            name.push_back(kHex[c >> 4]);
            name.push_back(kHex[c & 0xF]);
        }
    }
    return name;
}

// LMDB bounds key length; a key that would not fit is refused rather than cut.
std::optional<std::string> LmdbKeyValueStore::fullKey(std::string_view key) const {
    if (prefix_.size() + key.size() > environment_->maxKeySize())
        return std::nullopt;
    return prefix_ + std::string(key);
}

std::optional<std::string> LmdbKeyValueStore::data(std::string_view key) const {
    auto full = fullKey(key);
    return full ? environment_->get(*full) : std::nullopt;
}

bool LmdbKeyValueStore::setData(std::string_view key, std::string_view value) {
    auto full = fullKey(key);
    return full && environment_->put(*full, value);
}

bool LmdbKeyValueStore::removeValue(std::string_view key) {
    auto full = fullKey(key);
    // A key too long to store cannot be stored either.
    return !full || environment_->erase(*full);
}

std::vector<std::string> LmdbKeyValueStore::allKeys() const {
    return environment_->keysWithPrefix(prefix_);
}
