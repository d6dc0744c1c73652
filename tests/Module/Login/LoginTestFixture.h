/*
 * Gives every login test its own scratch folder, fake settings and fake keychain, and resets the
 * shared managers around it. The fakes are installed before the managers are reset, so a manager
 * created later reads from them and not from the real machine.
 */
#pragma once

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

// In-memory settings and keychain with a fresh user record and login manager, as at a first start.
class LoginTest : public testing::Test {
protected:
    void SetUp() override {
        Paths::setRootForTesting(scratch.path());
        Preferences::setStandard(preferences);
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        LoginManager::resetSharedForTesting();
    }
    void TearDown() override {
        // Queued work runs out first, while the managers and fakes it may use are still in place;
        // the managers are reset next and the fakes removed last.
        testLoop().drain();
        LoginManager::resetSharedForTesting();
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
        Paths::setRootForTesting({});
    }

    ScratchFolder scratch;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
};
