/*
 * Checks the login manager's own rules: phone number validation by region, the two histories, the
 * masked number, and the early failures of the code operations. The tests set the shared manager's
 * fields directly and read the results back without a server. The history test also resets the
 * manager while the fake preferences stay, which plays the part of a second start.
 */
#include "Resources/Localizable.h"
#include "tests/Module/Login/LoginTestFixture.h"

#include <gmock/gmock.h>

namespace {

class LoginManagerTest : public LoginTest {
protected:
    LoginManager& manager() { return LoginManager::shared(); }
};

TEST_F(LoginManagerTest, PhoneNumbersAreValidatedForTheirRegion) {
    struct Case {
        std::string region;
        std::string text;
        bool valid;
    };
    // Spaces are dropped before the check. Region 86 wants eleven digits starting with 1, and the
    // other regions tried here accept 5 to 11 digits, with both ends and their neighbours (4 and
    // 12) in the table.
    const std::vector<Case> cases = {
        {"86", "138 0000 0000", true},
        {"86", "13800000000", true},
        {"86", "23800000000", false},
        {"86", "1380000000", false},
        {"86", "138000000000", false},
        {"86", "", false},
        {"86", "+8613800000000", false},
        {"1", "12345", true},
        {"1", "12345678901", true},
        {"1", "1234", false},
        {"1", "123456789012", false},
        {"1", "12a45", false},
        {"1", " 1 2 3 4 5 ", true},
        {"852", "5550100", true},
        {"1", "", false},
    };
    for (const auto& c : cases) {
        manager().regionCode.setValue(c.region);
        EXPECT_EQ(manager().isValidPhoneNumber(c.text), c.valid) << "+" << c.region << " " << c.text;
    }
}

TEST_F(LoginManagerTest, TheHistoryKeepsFiveEntriesNewestLastAndMovesAReusedOneToTheEnd) {
    auto& m = manager();
    m.saveHistoryPhoneNumber();
    EXPECT_TRUE(m.historyPhoneNumber.get().empty()) << "nothing to remember without a number";
    for (const char* number : {"13800000001", "13800000002", "13800000003", "13800000004", "13800000005"}) {
        m.phoneNumber = number;
        m.saveHistoryPhoneNumber();
    }
    // Saving number 2 again moves it, giving 1, 3, 4, 5, 2. Under region 1 the same number counts
    // as another entry, the sixth, so number 1 falls out at the front.
    m.phoneNumber = "13800000002";
    m.saveHistoryPhoneNumber();
    m.regionCode.setValue("1");
    m.saveHistoryPhoneNumber();
    std::vector<std::string> kept;
    for (const auto& entry : m.historyPhoneNumber.get())
        kept.push_back("+" + entry.regionCode + " " + entry.phoneNumber);
    EXPECT_THAT(kept, testing::ElementsAre("+86 13800000003", "+86 13800000004", "+86 13800000005", "+86 13800000002",
                                           "+1 13800000002"));

    for (const char* address : {"a@x.co", "b@x.co", "c@x.co", "d@x.co", "e@x.co", "f@x.co", "b@x.co"}) {
        m.email = address;
        m.saveHistoryEmail();
    }
    std::vector<std::string> addresses;
    for (const auto& entry : m.historyEmail.get())
        addresses.push_back(entry.email);
    EXPECT_THAT(addresses, testing::ElementsAre("c@x.co", "d@x.co", "e@x.co", "f@x.co", "b@x.co"));

    // Stored under the wire keys, and read back by the next start.
    EXPECT_TRUE(preferences->value("KAVO_TOLM__MAChistoryPhoneNumber"));
    // The reference m belongs to the manager from before this reset, so the lines below ask
    // shared() again. The histories come back from the preferences, while the region returns to 86
    // although it was last set to 1.
    LoginManager::resetSharedForTesting();
    EXPECT_EQ(LoginManager::shared().historyPhoneNumber.get().size(), 5u);
    EXPECT_EQ(LoginManager::shared().regionCode.value(), "86");
}

TEST_F(LoginManagerTest, TheMaskHidesTheFourthToNinthCharacters) {
    // A mask needs at least nine characters. Three stay, six become stars and the rest follows, so
    // 13800000000 turns into 138, six stars and 00.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
        {std::nullopt, std::nullopt},
        {"12345678", std::nullopt},
        {"123456789", "123******"},
        {"13800000000", "138******00"},
    };
    for (const auto& [number, masked] : cases) {
        manager().phoneNumber = number;
        EXPECT_EQ(manager().maskedPhoneNumber(), masked) << number.value_or("<none>");
    }
}

TEST_F(LoginManagerTest, CodeOperationsWithoutANumberOrAddressFailAtOnce) {
    auto& m = manager();
    // All four promises are already rejected when they are returned, so their errors can be read
    // without draining the loop.
    const std::vector<std::pair<Promise<bool>, int>> calls = {
        {m.getVerifyCode(), LoginManager::LoginError::phoneNumberEmpty},
        {m.login("123456"), LoginManager::LoginError::phoneNumberEmpty},
        {m.getEmailVerifyCode(), LoginManager::LoginError::emailEmpty},
        {m.emailLogin("123456"), LoginManager::LoginError::emailEmpty},
    };
    for (const auto& [promise, code] : calls) {
        ASSERT_TRUE(promise.error());
        EXPECT_TRUE(promise.error()->is(LoginManager::LoginError::domain, code));
    }
    EXPECT_EQ(m.getVerifyCode().error()->description(), Localizable::Error::loginNumberError());
    // A refused call must leave the attempt's state as it was: the login event is still due and no
    // last number is recorded.
    EXPECT_TRUE(m.shouldPushLoginEvent) << "no attempt was opened";
    EXPECT_FALSE(m.lastPhoneNumber);
}

} // namespace
