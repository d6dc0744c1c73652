/*
 * Maps a setting's key and level to a place in the preferences. The public calls take the settings
 * lock and pass on to the WhileLocked variants, which UserDefault calls directly under its own
 * lock. Per-user changes copy the user's whole dictionary, edit the copy and store it again.
 */
#include "Common/Storage/UserDefaultsManager.h"

#include "Common/Helper/ReadWriteLock.h"
#include "Common/Storage/UserManager.h"
#include "Platform/Preferences.h"

namespace {

// Read with the lock held: the user id is a setting itself, and the lock is not re-entrant.
std::optional<std::string> currentUserID() {
    // May come back into valueWhileLocked to load the id. That ends after one step because userID
    // is a global setting and needs no user lookup.
    return UserManager::shared().userID.getWhileLocked();
}

} // namespace

std::optional<PreferenceValue> UserDefaultsManager::value(std::string_view key, StorageLevel level) {
    // Exclusive even for a read, because looking up the user id may fill that setting's cache.
    auto lock = ReadWriteLock::write();
    return valueWhileLocked(key, level);
}

void UserDefaultsManager::set(PreferenceValue value, std::string_view key, StorageLevel level) {
    auto lock = ReadWriteLock::write();
    setWhileLocked(std::move(value), key, level);
}

void UserDefaultsManager::removeValue(std::string_view key, StorageLevel level) {
    auto lock = ReadWriteLock::write();
    removeValueWhileLocked(key, level);
}

std::optional<PreferenceValue> UserDefaultsManager::valueWhileLocked(std::string_view key, StorageLevel level) {
    auto store = Preferences::standard();
    if (level == StorageLevel::global)
        return store->value(key);
    auto user = currentUserID();
    if (!user)
        return std::nullopt;
    auto object = store->value(*user);
    if (!object || !object->dictionary())
        return std::nullopt;
    auto entry = object->dictionary()->find(key);
    if (entry == object->dictionary()->end())
        return std::nullopt;
    return entry->second;
}

void UserDefaultsManager::setWhileLocked(PreferenceValue value, std::string_view key, StorageLevel level) {
    auto store = Preferences::standard();
    if (level == StorageLevel::global) {
        store->set(key, std::move(value));
        return;
    }
    auto user = currentUserID();
    if (!user)
        return;
    // Anything but a dictionary under the user id is replaced by one holding just this entry.
    PreferenceValue::Dictionary dictionary;
    // Other entries are carried over: with {a: 1} stored, setting b to 2 stores {a: 1, b: 2}.
    if (auto object = store->value(*user); object && object->dictionary())
        dictionary = *object->dictionary();
    dictionary.insert_or_assign(std::string(key), std::move(value));
    store->set(*user, PreferenceValue(std::move(dictionary)));
}

void UserDefaultsManager::removeValueWhileLocked(std::string_view key, StorageLevel level) {
    auto store = Preferences::standard();
    if (level == StorageLevel::global) {
        store->remove(key);
        return;
    }
    auto user = currentUserID();
    if (!user)
        return;
    auto object = store->value(*user);
    // There is no entry to remove, and an object of another type stays as it is, whereas
    // setWhileLocked replaces it.
    if (!object || !object->dictionary())
        return;
    PreferenceValue::Dictionary dictionary = *object->dictionary();
    dictionary.erase(std::string(key));
    store->set(*user, PreferenceValue(std::move(dictionary)));
}
