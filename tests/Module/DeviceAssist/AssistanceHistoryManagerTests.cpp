#include "Common/Common/AppInfo.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/Common/Storage/StorageTestFixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::UnorderedElementsAre;

namespace {

class AssistanceHistoryManagerTest : public StorageTest {
protected:
    using History = AssistanceHistoryManager;

    [[nodiscard]] std::optional<std::string> codeItem() const {
        return keychain->read(AppInfo::bundleIdentifier(), History::kDeviceCodesAccount);
    }
    void putCodeItem(const std::string& text) const {
        ASSERT_TRUE(keychain->save(AppInfo::bundleIdentifier(), History::kDeviceCodesAccount, text));
    }
    [[nodiscard]] static std::map<std::string, std::vector<std::string>> lists() {
        return KeyValueStorageManager::shared().assistanceCodeList.get();
    }
};

TEST_F(AssistanceHistoryManagerTest, ElevenPartnersKeepTheNewestTenAndDropTheOldestCode) {
    for (int i = 1; i <= 11; ++i)
        History::addHistory("10000000" + std::to_string(i % 10), "CODE000" + std::to_string(i % 10), "u1");
    // "100000001" came back as the 11th: it moves to the newest end instead of counting twice.
    History::addHistory("200000000", "NEWCODE0", "u1");

    auto list = History::historyList("u1");
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "200000000");
    EXPECT_EQ(list[1], "100000001");
    EXPECT_EQ(std::ranges::count(list, "100000002"), 0) << "the oldest partner is dropped";
    auto codes = History::loadDeviceCodes();
    EXPECT_FALSE(codes.contains("100000002"));
    EXPECT_EQ(codes["100000001"], "CODE0001");
    EXPECT_EQ(codes["200000000"], "NEWCODE0");
    EXPECT_EQ(lists().at("u1").back(), "200000000") << "stored oldest first";
}

TEST_F(AssistanceHistoryManagerTest, AnEmptyOrMissingCodeKeepsTheStoredOne) {
    History::addHistory("123456789", "ABCD1234", "u1");
    History::addHistory("123456789", "", "u1");
    History::addHistory("123456789", std::nullopt, "u1");
    EXPECT_THAT(History::loadDeviceCodes(), ElementsAre(Pair("123456789", "ABCD1234")));
    History::addHistory("123456789", "ZZZZ9999", "u1");
    EXPECT_THAT(History::loadDeviceCodes(), ElementsAre(Pair("123456789", "ZZZZ9999")));
    EXPECT_THAT(History::historyList("u1"), ElementsAre("123456789"));
}

TEST_F(AssistanceHistoryManagerTest, RemovingTheLastIdLeavesAnEmptyListAndNoHistory) {
    History::addHistory("123456789", "ABCD1234", "u1");
    History::addHistory("123456789", "ABCD1234", "u2");
    EXPECT_TRUE(History::hasHistory("u1"));
    History::removeHistory("123456789", "u1");
    EXPECT_FALSE(History::hasHistory("u1"));
    EXPECT_THAT(History::historyList("u1"), IsEmpty());
    EXPECT_THAT(lists(), UnorderedElementsAre(Pair("u1", IsEmpty()), Pair("u2", ElementsAre("123456789"))));
    // One map for every user: the other user's entry has lost its code too.
    EXPECT_THAT(History::loadDeviceCodes(), IsEmpty());
    EXPECT_EQ(codeItem(), "{}");
}

TEST_F(AssistanceHistoryManagerTest, AnEmptyUserOrDeviceChangesNothing) {
    History::addHistory("123456789", "ABCD1234", "");
    History::addHistory("", "ABCD1234", "u1");
    History::removeHistory("", "u1");
    History::removeHistory("123456789", "");
    EXPECT_FALSE(History::hasHistory(""));
    EXPECT_THAT(History::historyList(""), IsEmpty());
    EXPECT_THAT(lists(), IsEmpty());
    EXPECT_EQ(codeItem(), std::nullopt);
}

TEST_F(AssistanceHistoryManagerTest, TheCodeMapIsOneJsonObjectOfTexts) {
    History::saveDeviceCodeToKeychain("123456789", "ABCD1234");
    History::saveDeviceCodeToKeychain("987654321", "WXYZ0000");
    EXPECT_EQ(codeItem(), R"({"123456789":"ABCD1234","987654321":"WXYZ0000"})");
    putCodeItem(R"({"555555555":"QQQQ1111"})");
    EXPECT_THAT(History::loadDeviceCodes(), ElementsAre(Pair("555555555", "QQQQ1111")));
}

// A keyring that does not answer may still hold good codes: the item stays as it was, and both changes are logged.
TEST_F(AssistanceHistoryManagerTest, ATransientReadFailureKeepsTheStoredMap) {
    LogCapture log;
    const std::string stored = R"({"111111111":"AAAA1111"})";
    putCodeItem(stored);
    keychain->failReads = true;
    EXPECT_THAT(History::loadDeviceCodes(), IsEmpty());
    History::addHistory("123456789", "ABCD1234", "u1");
    History::removeHistory("111111111", "u1");
    keychain->failReads = false;

    EXPECT_EQ(codeItem(), stored);
    EXPECT_EQ(log.matching("AssistanceHistoryManager: 保存验证码失败: ").size(), 1u);
    EXPECT_EQ(log.matching("AssistanceHistoryManager: 删除验证码失败: ").size(), 1u);
    EXPECT_THAT(History::historyList("u1"), ElementsAre("123456789")) << "the list is written regardless";
    EXPECT_THAT(History::loadDeviceCodes(), ElementsAre(Pair("111111111", "AAAA1111")));
}

// A map that was read but does not decode reads as empty, and the next save replaces it with the new code alone.
TEST_F(AssistanceHistoryManagerTest, ACorruptMapIsReplacedByTheNextSave) {
    struct Case {
        const char* name;
        std::string stored;
    };
    const Case cases[] = {
        {"not JSON", "{not json"},
        {"not texts", R"({"111111111":5})"},
        {"not an object", R"(["111111111","AAAA1111"])"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        putCodeItem(c.stored);
        EXPECT_THAT(History::loadDeviceCodes(), IsEmpty());
        History::addHistory("123456789", "ABCD1234", "u1");

        EXPECT_EQ(codeItem(), R"({"123456789":"ABCD1234"})");
        EXPECT_THAT(History::loadDeviceCodes(), ElementsAre(Pair("123456789", "ABCD1234")));
        EXPECT_TRUE(log.matching("AssistanceHistoryManager: 保存验证码失败: ").empty());

        // A removal rewrites a corrupt map the same way.
        putCodeItem(c.stored);
        History::removeHistory("123456789", "u1");
        EXPECT_EQ(codeItem(), "{}");
    }
}

TEST_F(AssistanceHistoryManagerTest, AFailedWriteIsLoggedAndTheListStillStored) {
    LogCapture log;
    keychain->failWrites = true;
    History::addHistory("123456789", "ABCD1234", "u1");
    EXPECT_EQ(log.matching("AssistanceHistoryManager: 保存验证码失败: ").size(), 1u);
    EXPECT_THAT(History::historyList("u1"), ElementsAre("123456789"));
    EXPECT_EQ(codeItem(), std::nullopt);
    EXPECT_TRUE(History::storeDeviceCodes({{"1", "2"}}).has_value());
}

} // namespace
