/*
 * Keeps window records as raw bytes at the global storage level, converting between std::string
 * and PreferenceValue::Data.
 */
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"

#include "Common/Storage/UserDefaultsManager.h"

std::optional<std::string> WindowRecordDefaults::data(const std::string& key) const {
    const auto value = UserDefaultsManager::value(key, StorageLevel::global);
    const auto* bytes = value ? value->data() : nullptr;
    // A key without a value, or with one whose data() is null, reads as no record.
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void WindowRecordDefaults::setData(const std::string& key, std::string bytes) {
    UserDefaultsManager::set(PreferenceValue(PreferenceValue::Data(bytes.begin(), bytes.end())), key,
                             StorageLevel::global);
}
