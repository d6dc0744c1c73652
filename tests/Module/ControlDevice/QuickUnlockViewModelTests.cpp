// Remote unlock: the password as the peer reads it, the one pending time-out, the answers of this session only,
// and the saved password per user and device.

#include "Common/Common/AppInfo.h"
#include "Common/Tools/AES.h"
#include "Common/Tools/JsonValue.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/Module/ControlDevice/ControlSessionFixture.h"

namespace {

using ::testing::ElementsAre;

class QuickUnlockTest : public ControlSessionTest {
protected:
    // The base class goes first, because the unlock object is built on its window and events. The
    // user id is set as well, since it is part of the name under which a password is saved.
    void SetUp() override {
        ControlSessionTest::SetUp();
        Keychain::setShared(keychain);
        UserManager::shared().userID.set(std::string("user-1"));
        unlock = QuickUnlockViewModel::make(window);
        unlock->controlEventManager = events;
        events->handle = 7;
    }
    // The unlock object is ended and released before the base class takes down what it was built
    // on.
    void TearDown() override {
        unlock->destroy();
        unlock.reset();
        Keychain::setShared(nullptr);
        ControlSessionTest::TearDown();
    }
    // As the control window asks for an unlock.
    void verify(const std::string& password) {
        // A new attempt replaces the callback but appends to the same list, so results collects
        // the answers of all attempts in a test.
        unlock->verifyUnlockCodeCallBack = [this](bool ok) { results.push_back(ok); };
        unlock->sendDeviceUnlockCode(password);
        // The pending text is set before the time-out starts, because a time-out that finds no
        // pending text opens no sheet.
        unlock->curCodeText = password;
        unlock->startDelayCheckNoReturn();
    }
    [[nodiscard]] std::string lastKeySent() const {
        VexoPb_Message message;
        if (events->textSent.empty() || !message.ParseFromString(events->textSent.back()))
            return "<none>";
        EXPECT_EQ(message.simple_action().action(), vexo_pb::SimpleAction::ACTION_TYPE_AUTO_UNLOCK_SYSTEM);
        auto parsed = JsonValue::parse(message.simple_action().args());
        const auto* key = parsed.ok() ? parsed->member("key") : nullptr;
        return key && key->string() ? *key->string() : "<bad>";
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<QuickUnlockViewModel> unlock;
    std::vector<bool> results;
};

TEST_F(QuickUnlockTest, ThePasswordReachesThePeerExactly) {
    // Quotes, a backslash, a line break and a non-ASCII letter must survive the JSON encoding, and
    // a password that itself looks like JSON must stay a plain string.
    for (const std::string password : {R"(a"b\)", "p\u00e4ss\nword", "{\"key\":1}"}) {
        verify(password);
        EXPECT_EQ(lastKeySent(), password);
    }
}

TEST_F(QuickUnlockTest, OnlyOneTimeOutIsPendingTwentySecondsAfterTheLastSend) {
    verify("one");
    testLoop().advance(10);
    verify("two");
    // The sends were at 0 s and 10 s, so this is 29 s. The first attempt's time-out would have
    // fired at 20 s; that no sheet is open shows the second send replaced it. One second later the
    // second is due.
    testLoop().advance(19);
    EXPECT_EQ(window->sheets, 0);
    testLoop().advance(1);
    EXPECT_EQ(window->sheets, 1);
    // The time-out fires once and doesn't repeat while the sheet is open.
    testLoop().advance(30);
    EXPECT_EQ(window->sheets, 1);

    // Retry sends the password pending when the sheet opened and arms the time-out again.
    unlock->curCodeText = "typed later";
    window->sheetEnded(true);
    EXPECT_EQ(lastKeySent(), "two");
    testLoop().advance(20);
    EXPECT_EQ(window->sheets, 2);
    // Giving up brings the prompt back and forgets the attempt.
    int prompts = 0;
    unlock->showUnlockViewBlock = [&] { ++prompts; };
    unlock->closeAlert();
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(unlock->curCodeText);
    EXPECT_FALSE(unlock->verifyUnlockCodeCallBack);
}

TEST_F(QuickUnlockTest, AnAnswerBeforeTheTimeOutCancelsItAndOnlyThisSessionsAnswersCount) {
    verify("pw");
    testLoop().advance(19);
    // The first post carries a foreign object and must be ignored; the second carries this
    // window's object and counts.
    NotificationCenter::defaultCenter().post("didScreenUnlockNotification", &results);
    NotificationCenter::defaultCenter().post("didScreenUnlockNotification", window->notificationObject());
    // This is 24 s after the send, past the 20 s limit, so a time-out left running would have
    // opened a sheet.
    testLoop().advance(5);
    EXPECT_EQ(window->sheets, 0);
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_FALSE(unlock->curCodeText);

    verify("pw");
    NotificationCenter::defaultCenter().post("didWinUnlockFailNotification", window->notificationObject());
    // The failure adds false behind the earlier true; had the foreign post counted as well, the
    // list would differ.
    EXPECT_THAT(results, ElementsAre(true, false));
    // A time-out without a pending password opens nothing.
    unlock->timeOutAction();
    EXPECT_EQ(window->sheets, 0);
}

TEST_F(QuickUnlockTest, SavedPasswordsBelongToTheUserAndTheDevice) {
    QuickUnlockViewModel::saveUnlockCode("secret", "dev");
    // The keychain name joins user and device, so user-2 finds nothing for the same device and
    // can't overwrite the password of user-1.
    EXPECT_EQ(keychain->read(AppInfo::bundleIdentifier(), "unlock_user-1_dev"), "secret");
    UserManager::shared().userID.set(std::string("user-2"));
    EXPECT_FALSE(QuickUnlockViewModel::loadSavedUnlockCode("dev"));
    QuickUnlockViewModel::saveUnlockCode("other", "dev");
    UserManager::shared().userID.set(std::string("user-1"));
    EXPECT_EQ(QuickUnlockViewModel::loadSavedUnlockCode("dev"), "secret");
    QuickUnlockViewModel::removeSavedUnlockCode("dev");
    EXPECT_FALSE(QuickUnlockViewModel::loadSavedUnlockCode("dev"));
    // Without a user id a save leaves nothing that a later load could return.
    UserManager::shared().userID.set(std::nullopt);
    QuickUnlockViewModel::saveUnlockCode("x", "dev");
    EXPECT_FALSE(QuickUnlockViewModel::loadSavedUnlockCode("dev"));
}

TEST_F(QuickUnlockTest, AnOlderEntryMovesOnceIntoTheKeychain) {
    const std::string device = "dev-legacy";
    const std::string code = "old secret";
    // An older entry is the password encrypted with the device id, held in the preferences under
    // the same name that the keychain uses.
    const auto encrypted =
        AES::encrypt(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(code.data()), code.size()),
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(device.data()), device.size()), 16);
    ASSERT_TRUE(encrypted);
    preferences->set("unlock_user-1_" + device, PreferenceValue(PreferenceValue::Data(encrypted->begin(), encrypted->end())));
    // Loading does the move itself: it returns the decrypted password, removes the preference and
    // writes the keychain entry.
    EXPECT_EQ(QuickUnlockViewModel::loadSavedUnlockCode(device), code);
    EXPECT_FALSE(preferences->value("unlock_user-1_" + device));
    EXPECT_EQ(keychain->read(AppInfo::bundleIdentifier(), "unlock_user-1_" + device), code);
}

} // namespace
