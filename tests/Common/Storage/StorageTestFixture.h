#pragma once

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

// Settings on in-memory preferences and keychain, folders in a scratch root. restart() drops everything held
// in memory, as a new launch would.
class StorageTest : public testing::Test {
protected:
    void SetUp() override {
        Paths::setRootForTesting(scratch.path());
        Preferences::setStandard(preferences);
        Keychain::setShared(keychain);
        restart();
    }
    void TearDown() override {
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
        Paths::setRootForTesting({});
        restart();
    }

    static void restart() {
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
    }

    [[nodiscard]] std::optional<PreferenceValue> stored(const std::string& key) const {
        return preferences->value(key);
    }
    // The text of a data value; nothing when the key is absent or holds another kind of value.
    [[nodiscard]] std::optional<std::string> storedText(const std::string& key) const {
        auto value = stored(key);
        if (!value || !value->data())
            return std::nullopt;
        return std::string(value->data()->begin(), value->data()->end());
    }
    [[nodiscard]] static PreferenceValue dataOf(const std::string& text) {
        return PreferenceValue(PreferenceValue::Data(text.begin(), text.end()));
    }
    // The entry of a user's dictionary.
    [[nodiscard]] std::optional<PreferenceValue> storedForUser(const std::string& user, const std::string& key) const {
        auto value = stored(user);
        if (!value || !value->dictionary())
            return std::nullopt;
        auto entry = value->dictionary()->find(key);
        return entry == value->dictionary()->end() ? std::nullopt : std::optional<PreferenceValue>(entry->second);
    }

    ScratchFolder scratch;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
};
