// The biometric check: availability from the platform's answer and the first state seen, and the prompts' answers
// with their delays on the main queue.

#include "Module/ControlDevice/ViewModel/BiometricAuthManager.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeBiometricAuth.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/linux/BiometricAuth_linux.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Availability = BiometricAvailability;

// Puts fakes behind the process-wide preferences and biometric service. The manager is a singleton
// that lives on from test to test, but each test gets new fakes, so the stored first state starts
// out empty.
class BiometricAuthManagerTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(preferences);
        BiometricAuth::setShared(auth);
    }
    void TearDown() override {
        // Runs what is still queued while the fakes are in place, before they are taken away.
        testLoop().drain();
        BiometricAuth::setShared(nullptr);
        Preferences::setStandard(nullptr);
    }
    static BiometricAuthManager& manager() { return BiometricAuthManager::shared(); }
    // Reads the stored key straight from the fake preferences, so it shows what was really written
    // and not what the manager reports.
    [[nodiscard]] std::optional<std::string> initState() const { return preferences->string("biometricInitState"); }

    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeBiometricAuth> auth = std::make_shared<FakeBiometricAuth>();
};

// Collects every call in a list, so a missing answer and a doubled one both show up in its size.
// The completion points back at this object, which must therefore live until the answer's delay
// has passed.
struct Answer {
    std::vector<std::pair<bool, std::optional<BiometricError>>> got;
    BiometricAuthManager::Completion completion() {
        return [this](bool ok, std::optional<BiometricError> error) { got.emplace_back(ok, error); };
    }
};

TEST_F(BiometricAuthManagerTest, AvailabilityFollowsThePlatformsAnswer) {
    struct Case {
        BiometricAuth::Availability answer;
        Availability expected;
    };
    // A user cancel and a refusal without a code both end as unsupported. The first row does so
    // only because no earlier state is stored; the next test gets denied from the same answer.
    const std::vector<Case> cases = {
        {{false, BiometricAuth::biometryNotAvailable}, Availability::unsupported},
        {{false, BiometricAuth::biometryNotEnrolled}, Availability::notSet},
        {{false, BiometricAuth::biometryLockout}, Availability::cooldown},
        {{false, BiometricAuth::systemCancel}, Availability::systemCancel},
        {{false, BiometricAuth::userCancel}, Availability::unsupported},
        {{false, std::nullopt}, Availability::unsupported},
    };
    for (const auto& c : cases) {
        auth->availability = c.answer;
        EXPECT_EQ(manager().canUseBiometricAuthentication(), c.expected);
    }
    // Six refusals later nothing has been written: a refused check does not count as a first
    // state.
    EXPECT_EQ(initState(), std::nullopt);
}

TEST_F(BiometricAuthManagerTest, NotAvailableIsDeniedOnlyAfterAnEarlierAvailable) {
    // A successful check stores "support" as a side effect, and that is what turns the later
    // biometryNotAvailable into denied.
    auth->availability = {true, std::nullopt};
    EXPECT_EQ(manager().canUseBiometricAuthentication(), Availability::available);
    EXPECT_EQ(initState(), "support");
    auth->availability = {false, BiometricAuth::biometryNotAvailable};
    EXPECT_EQ(manager().canUseBiometricAuthentication(), Availability::denied);
    // The first state seen is kept.
    manager().recordBiometricInitState(false);
    EXPECT_EQ(initState(), "support");
}

TEST_F(BiometricAuthManagerTest, ThisComputerHasNoBiometricCheck) {
    // Swaps the fake for the real Linux implementation; TearDown clears the shared instance either
    // way.
    BiometricAuth::setShared(std::make_shared<LinuxBiometricAuth>());
    EXPECT_EQ(manager().canUseBiometricAuthentication(), Availability::unsupported);
    Answer answer;
    manager().requestAuthenticateWithBiometrics("page", 0, answer.completion());
    // 0.19 s and then 0.21 s in total lie on either side of the 0.2 s delay. Even a check that
    // can't run answers later, never from inside the request.
    testLoop().advance(0.19);
    EXPECT_TRUE(answer.got.empty());
    testLoop().advance(0.02);
    ASSERT_EQ(answer.got.size(), 1u);
    EXPECT_EQ(answer.got[0], std::make_pair(false, std::optional(BiometricError::biometryNotAvailable)));
}

TEST_F(BiometricAuthManagerTest, PromptAnswersArriveAfterTheirDelays) {
    struct Case {
        const char* name;
        bool passCode;
        bool success;
        // A plain int, so that a code with no name, such as -99, can be fed in and seen to become
        // unknown.
        std::optional<int> code;
        double delay;
        std::optional<BiometricError> error;
    };
    // Success is held back longer than failure, 1.2 s or 1.0 s against 0.2 s. The same system
    // cancel is told as userCancel by the biometric prompt but as systemCancel by the pass code
    // prompt.
    const std::vector<Case> cases = {
        {"biometric success", false, true, std::nullopt, 1.2, std::nullopt},
        {"biometric system cancel", false, false, BiometricAuth::systemCancel, 0.2, BiometricError::userCancel},
        {"biometric lockout", false, false, BiometricAuth::biometryLockout, 0.2, BiometricError::biometryLockout},
        {"pass code success", true, true, std::nullopt, 1.0, std::nullopt},
        {"pass code system cancel", true, false, BiometricAuth::systemCancel, 0.2, BiometricError::systemCancel},
        {"pass code odd code", true, false, -99, 0.2, BiometricError::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake is shared by all the cases, so its list is emptied to make index 0 this case's
        // prompt.
        auth->prompts.clear();
        Answer answer;
        if (c.passCode)
            manager().requestAuthenticateWithPassCode("menu", answer.completion());
        else
            manager().requestAuthenticateWithBiometrics("menu", 2, answer.completion());
        ASSERT_EQ(auth->prompts.size(), 1u);
        EXPECT_EQ(manager().openPrompts(), 1u);
        auth->answer(0, c.success, c.code);
        // Stops 0.01 s short of the delay and later passes it by 0.01 s; for biometric success
        // that is 1.19 s, then 1.21 s.
        testLoop().advance(c.delay - 0.01);
        EXPECT_TRUE(answer.got.empty());
        // The prompt is let go as soon as the platform answers, while the completion is still
        // waiting out its delay.
        EXPECT_EQ(manager().openPrompts(), 0u);
        testLoop().advance(0.02);
        ASSERT_EQ(answer.got.size(), 1u);
        EXPECT_EQ(answer.got[0], std::make_pair(c.success, c.error));
    }
}

// Both prompts belong to the client "page". The end of the first must remove that prompt only;
// removing by client name would close the second before its answer.
TEST_F(BiometricAuthManagerTest, AnOlderPromptsAnswerLeavesTheNewerOneOfTheClientOpen) {
    Answer first, second;
    manager().requestAuthenticateWithBiometrics("page", 0, first.completion());
    manager().requestAuthenticateWithBiometrics("page", 0, second.completion());
    auth->answer(0, false, BiometricAuth::userCancel);
    testLoop().advance(0.3);
    EXPECT_EQ(manager().openPrompts(), 1u);
    // The fake agrees with the manager's count: the first prompt has really been released, not
    // just forgotten.
    EXPECT_EQ(auth->promptsAlive(), 1);
    auth->answer(1, true);
    // 1.3 s is enough to pass the 1.2 s delay of a biometric success.
    testLoop().advance(1.3);
    EXPECT_EQ(manager().openPrompts(), 0u);
    EXPECT_EQ(second.got.size(), 1u);
}

} // namespace
