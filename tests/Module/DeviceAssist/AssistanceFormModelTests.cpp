#include "Module/DeviceAssist/ViewModel/AssistanceFormModel.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

TEST(AssistanceFormModelTest, FieldsKeepOnlyWhatTheirRulesAllow) {
    struct Case {
        const char* typed;
        const char* id;
        const char* code;
        // The older page keeps the case.
        const char* codeAsTyped;
    };
    const Case cases[] = {
        {"12 3-4567890", "123456789", "12345678", "12345678"},
        {"ab-cd1234x", "1234", "ABCD1234", "abcd1234"},
        {"a b-C d 1 2 3 4 5", "12345", "ABCD1234", "abCd1234"},
        {"  ", "", "", ""},
        {"é9z", "9", "9Z", "9z"},
        {"1234567890123", "123456789", "12345678", "12345678"},
        // Upper-cased as a whole first: letters whose capitals are Latin letters are kept as those.
        {"b3ßıﬁ", "3", "B3SSIFI", "b3"},
        {"ßßßßß", "", "SSSSSSSS", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(AssistanceFormModel::filterDeviceId(c.typed), c.id);
        EXPECT_EQ(AssistanceFormModel::filterDeviceCode(c.typed), c.code);
        EXPECT_EQ(AssistanceFormModel::filterDeviceCode(c.typed, false), c.codeAsTyped);
    }
}

TEST(AssistanceFormModelTest, TheEighthCodeCharacterEnablesStart) {
    AssistanceFormModel form;
    EXPECT_EQ(form.deviceIdChanged("12 3-4567890"), "123456789");
    EXPECT_EQ(form.deviceCodeChanged("abc1234"), "ABC1234");
    EXPECT_FALSE(form.canStart());
    EXPECT_EQ(form.deviceCodeChanged("abc1234z"), "ABC1234Z");
    EXPECT_TRUE(form.canStart());
    form.deviceIdChanged("12345678");
    EXPECT_FALSE(form.canStart());
}

TEST(AssistanceFormModelTest, ReturnStartsOnlyAnEnabledIdleForm) {
    std::vector<std::pair<std::string, std::string>> started;
    AssistanceFormModel form;
    form.connectDevice = [&](const std::string& id, const std::string& code) { started.emplace_back(id, code); };

    form.deviceIdChanged("123456789");
    EXPECT_FALSE(form.returnPressed()) << "no code yet";
    form.deviceCodeChanged("ABCD1234");
    EXPECT_TRUE(form.returnPressed());
    form.setConnecting(true);
    EXPECT_FALSE(form.returnPressed());
    form.startRemoteControl();
    form.setConnecting(false);
    EXPECT_TRUE(form.returnPressed());
    EXPECT_EQ(started,
              (std::vector<std::pair<std::string, std::string>>{{"123456789", "ABCD1234"}, {"123456789", "ABCD1234"}}));
}

TEST(AssistanceFormModelTest, ClearingTheIdClearsTheCode) {
    AssistanceFormModel form;
    form.deviceIdChanged("123456789");
    form.deviceCodeChanged("ABCD1234");
    form.clearDeviceCode();
    EXPECT_EQ(form.deviceId(), "123456789");
    form.deviceCodeChanged("ABCD1234");
    form.clearDeviceId();
    EXPECT_EQ(form.deviceId(), "");
    EXPECT_EQ(form.deviceCode(), "");
    EXPECT_FALSE(form.canStart());
}

TEST(AssistanceFormModelTest, ChoosingHistoryFillsTheStoredCodeOrClearsIt) {
    const std::map<std::string, std::string> codes{{"111111111", "AAAA1111"}};
    AssistanceFormModel form;
    form.deviceCodeChanged("ZZZZ9999");
    form.chooseHistory("111111111", codes);
    EXPECT_EQ(form.deviceCode(), "AAAA1111");
    EXPECT_TRUE(form.canStart());
    form.chooseHistory("222222222", codes);
    EXPECT_EQ(form.deviceId(), "222222222");
    EXPECT_EQ(form.deviceCode(), "");
    EXPECT_FALSE(form.canStart());
}

TEST(AssistanceFormModelTest, APlaceholderTextNeverCountsAsFilledIn) {
    AssistanceFormModel form("123456789", "ABCD1234");
    form.deviceIdChanged("123456789");
    form.deviceCodeChanged("ABCD1234");
    EXPECT_FALSE(form.canStart());
    form.deviceIdChanged("123456780");
    EXPECT_FALSE(form.canStart());
    form.deviceCodeChanged("ABCD1230");
    EXPECT_TRUE(form.canStart());
}

} // namespace
