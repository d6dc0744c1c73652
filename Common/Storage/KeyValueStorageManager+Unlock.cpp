/*
 * Keeps two auto-unlock flags per device in the user-level settings, under a prefix followed by
 * the device id. Switching a flag off for one device also switches off the matching quick-unlock
 * field, which is not tied to a device; switching it on leaves that field alone.
 */
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserDefaultsManager.h"

namespace {

const std::string kSwitchPrefix = "auto_unlock_switch_";
const std::string kTouchPrefix = "auto_unlock_touch_";

// A missing value or one that is not a boolean counts as off.
bool storedTrue(const std::string& key) {
    auto stored = UserDefaultsManager::value(key, StorageLevel::user);
    return stored && stored->boolean() && *stored->boolean();
}

} // namespace

void KeyValueStorageManager::setAutoUnlockSwitch(bool on, const std::string& deviceId) {
    UserDefaultsManager::set(PreferenceValue(on), kSwitchPrefix + deviceId, StorageLevel::user);
    if (!on)
        quickUnlockSwitch.set(false);
}

void KeyValueStorageManager::setAutoUnlockTouch(bool on, const std::string& deviceId) {
    UserDefaultsManager::set(PreferenceValue(on), kTouchPrefix + deviceId, StorageLevel::user);
    if (!on)
        quickUnlockWithTouchID.set(false);
}

bool KeyValueStorageManager::autoUnlockSwitch(const std::string& deviceId) {
    return storedTrue(kSwitchPrefix + deviceId);
}

bool KeyValueStorageManager::autoUnlockTouch(const std::string& deviceId) {
    // Until a check is set, or while it returns true, the answer is false whatever is stored; the
    // stored flag itself is kept.
    if (!biometricsUnusable_ || biometricsUnusable_())
        return false;
    return storedTrue(kTouchPrefix + deviceId);
}

void KeyValueStorageManager::setBiometricsUnusableCheck(std::function<bool()> check) {
    biometricsUnusable_ = std::move(check);
}
