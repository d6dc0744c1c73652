#pragma once

#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Tools/JsonValue.h"
#include "Platform/Locale.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// In-memory preferences, a pinned locale and nobody signed in, so nothing a test does reaches the real machine.
class NetworkTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(preferences);
        Locale::setCurrentForTesting(Locale{"en", "US"});
        APIUserSession::install({});
    }
    void TearDown() override {
        APIUserSession::install({});
        Locale::setCurrentForTesting(std::nullopt);
        Preferences::setStandard(nullptr);
    }

    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
};

// Compact JSON text of a value, members in key order.
inline std::string jsonText(const JsonValue& value) {
    json::Writer writer;
    value.write(writer);
    return writer.take();
}
