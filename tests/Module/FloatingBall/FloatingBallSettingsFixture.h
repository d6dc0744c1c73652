/*
 * Gives each test its own in-memory preferences and withdraws them afterwards. The shared storage
 * manager is reset after each swap, so it does not carry state over; derived fixtures call this
 * SetUp first and this TearDown last.
 */
#pragma once

#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"

#include <gtest/gtest.h>
#include <memory>

// Fresh in-memory settings for every test.
class FloatingBallSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(preferences);
        KeyValueStorageManager::resetSharedForTesting();
    }
    void TearDown() override {
        Preferences::setStandard(nullptr);
        KeyValueStorageManager::resetSharedForTesting();
    }

    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
};
