#pragma once

// The state a user leaves who signed in on an earlier run, written before the real program starts.
#include "Common/Common/AppInfo.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/linux/FilePreferences.h"
#include "Platform/linux/LinuxKeychain.h"
#include "tests/support/ScratchFolder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A user who signed in to the demo account on an earlier run of this version, and saw its new-features sheet then:
// the token in the keychain's file (no Secret Service runs here), the rest in the preferences, written by the same
// stores the program reads.
inline void signInEarlier(const ScratchFolder& run) {
    Paths::setRootForTesting(run.path());
    Keychain::setShared(std::make_shared<LinuxKeychain>(LinuxKeychain::Options{.useSecretService = false}));
    auto preferences = FilePreferences::standardStore();
    Preferences::setStandard(preferences);
    UserManager::resetSharedForTesting();
    KeyValueStorageManager::resetSharedForTesting();
    UserManager::shared().token.set("demo-token");
    UserManager::shared().userID.set("10001");
    auto& settings = KeyValueStorageManager::shared();
    settings.updateMessageStart.set(true);
    settings.updateMessageVerson.set(std::vector<std::map<std::string, bool>>{{{AppInfo::versionName(), true}}});
    preferences->synchronize();
    UserManager::resetSharedForTesting();
    KeyValueStorageManager::resetSharedForTesting();
    Preferences::setStandard(nullptr);
    Keychain::setShared(nullptr);
    Paths::setRootForTesting({});
}
