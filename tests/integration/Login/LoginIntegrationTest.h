#pragma once

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/integration/APITestSupport.h"

#include <memory>

// The request layer against DevService with a fresh user record, login manager and in-memory keychain.
class LoginIntegrationTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        LoginManager::resetSharedForTesting();
    }
    void TearDown() override {
        LoginManager::resetSharedForTesting();
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        APIIntegrationTest::TearDown();
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
};
