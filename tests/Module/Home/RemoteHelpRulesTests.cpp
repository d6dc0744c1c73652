// The remote-help code fields' rules and the stored history of codes.

#include "Common/Storage/UserManager.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistory.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpNumberRules.h"
#include "Platform/Keychain.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// What a field with these rules shows after an edit that would produce `proposed` from `shown`.
std::string edit(const RemoteHelpNumberRules& rules, const std::string& shown, const std::string& proposed) {
    const auto answer = rules.isPartialStringValid(proposed);
    EXPECT_FALSE(answer.valid);
    return answer.replacement.value_or(shown);
}

TEST(RemoteHelpNumberRulesTest, TypingNineDigitsGroupsThemAndRefusesATenth) {
    const RemoteHelpNumberRules rules(9);
    std::string shown;
    std::vector<std::string> steps;
    for (char digit = '1'; digit <= '9'; ++digit) {
        shown = edit(rules, shown, shown + digit);
        steps.push_back(shown);
    }
    EXPECT_THAT(steps,
                ElementsAre("1", "12", "123", "123 4", "123 45", "123 456", "123 456 7", "123 456 78", "123 456 789"));
    EXPECT_EQ(edit(rules, shown, shown + "0"), "123 456 789");
}

TEST(RemoteHelpNumberRulesTest, EditsAsTheFieldShowsThem) {
    struct Case {
        const char* name;
        size_t maxLength;
        std::string shown;
        std::string proposed;
        std::string expected;
    };
    const Case cases[] = {
        {"backspace drops the group's blank", 9, "123 4", "123 ", "123"},
        {"a letter is refused", 9, "123", "123a", "123"},
        {"a sign is refused", 9, "", "-", ""},
        {"a leading plus is refused", 9, "12", "+12", "12"},
        {"a pasted run of six keeps no blanks", 9, "", "123456", "123456"},
        {"one more digit regroups it", 9, "123456", "1234567", "123 456 7"},
        {"pasting seven digits groups them", 9, "", "1234567", "123 456 7"},
        {"a leading blank is trimmed when the text ends in one", 9, "1 2", " 1 ", "1"},
        {"blanks alone clear to nothing", 9, "1", " ", ""},
        {"without a limit, eleven digits pass", 0, "", "12345678901", "12345678901"},
        {"without a limit, twelve do not", 0, "12345678901", "123456789012", "12345678901"},
        {"a short limit holds", 4, "123 4", "123 45", "123 4"},
        {"emptying the field is allowed", 9, "1", "", ""},
    };
    for (const auto& c : cases) {
        const RemoteHelpNumberRules rules(c.maxLength);
        EXPECT_EQ(edit(rules, c.shown, c.proposed), c.expected) << c.name;
    }
}

TEST(RemoteCodeHistoryTest, SavingKeepsFiveDistinctCodesNewestLast) {
    struct Case {
        const char* name;
        std::vector<std::string> list;
        std::string code;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"added at the end", {"a"}, "b", {"a", "b"}},
        {"an empty code is not saved", {"a"}, "", {"a"}},
        {"a stored code moves to the end", {"a", "b", "c"}, "a", {"b", "c", "a"}},
        {"a sixth code drops the oldest", {"1", "2", "3", "4", "5"}, "6", {"2", "3", "4", "5", "6"}},
        {"re-use with five stored drops nothing", {"1", "2", "3", "4", "5"}, "3", {"1", "2", "4", "5", "3"}},
        {"an oversized list is cut back", {"1", "2", "3", "4", "5", "6"}, "7", {"3", "4", "5", "6", "7"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoteCodeHistory::saving(c.list, c.code), c.expected) << c.name;
}

class StoredHistoryTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(std::make_shared<FakePreferences>());
        Keychain::setShared(std::make_shared<FakeKeychain>());
        UserManager::resetSharedForTesting();
        UserManager::shared().userID.set(std::string("10001"));
    }
    void TearDown() override {
        UserManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
    }
};

TEST_F(StoredHistoryTest, RemovingDropsEveryEqualEntryAndKeepsTheOrder) {
    UserManager::shared().deviceIdHistory.set({"a", "b", "a", "c"});
    RemoteCodeHistory::remove("a");
    EXPECT_THAT(RemoteCodeHistory::stored(), ElementsAre("b", "c"));
    // A code no longer stored changes nothing.
    RemoteCodeHistory::remove("zz");
    EXPECT_THAT(RemoteCodeHistory::stored(), ElementsAre("b", "c"));
}

TEST_F(StoredHistoryTest, SavingWritesTheSignedInUsersList) {
    UserManager::shared().deviceIdHistory.set({"111", "222"});
    RemoteCodeHistory::save("111");
    RemoteCodeHistory::save("");
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), ElementsAre("222", "111"));
}

} // namespace
