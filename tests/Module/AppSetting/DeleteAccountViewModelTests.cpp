#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Notice = DeleteAccountViewModel::EmailNotice;

TEST(DeleteAccountViewModel, TheCountdownRunsSixtySecondsOnTheClock) {
    DeleteAccountViewModel model("demo@example.com");
    int requests = 0;
    model.onSendCode = [&] { ++requests; };

    model.sendCode();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(model.sendButtonTitle(), "Sent (60s)");
    EXPECT_FALSE(model.canSendCode());
    // A second press while counting asks for nothing.
    model.sendCode();
    EXPECT_EQ(requests, 1);

    testLoop().advance(1);
    EXPECT_EQ(model.sendButtonTitle(), "Sent (59s)");
    testLoop().advance(58);
    EXPECT_EQ(model.sendButtonTitle(), "Sent (1s)");
    EXPECT_TRUE(model.isCountingDown.value());
    testLoop().advance(1);
    EXPECT_EQ(model.sendButtonTitle(), "Send Code");
    EXPECT_TRUE(model.canSendCode());
    testLoop().advance(5);
    EXPECT_EQ(model.sendButtonTitle(), "Send Code");
}

TEST(DeleteAccountViewModel, LeavingStepTwoResetsTheCountdownButKeepsWhatWasTyped) {
    DeleteAccountViewModel model("demo@example.com");
    model.verificationCode = "123456";
    model.hasConfirmedInformation = true;
    model.sendCode();
    testLoop().advance(5);

    model.currentStep = DeleteAccountStep::step1;
    model.step2Disappeared();
    testLoop().advance(5);

    EXPECT_FALSE(model.isCountingDown.value());
    EXPECT_EQ(model.countdownSeconds.value(), 0);
    EXPECT_TRUE(model.canSendCode());
    EXPECT_EQ(model.verificationCode.value(), "123456");
    EXPECT_TRUE(model.hasConfirmedInformation.value());
}

// Escape steps back from the code to the terms with the code kept, closes from the terms, and waits out a deletion.
TEST(DeleteAccountViewModel, EscapeGoesBackOneStepAndNeverInterruptsADeletion) {
    DeleteAccountViewModel model("demo@example.com");
    int dismissed = 0;
    model.onDismiss = [&] { ++dismissed; };
    model.currentStep = DeleteAccountStep::step2;
    model.verificationCode = "123456";

    model.isDeleting = true;
    model.cancelOperation();
    EXPECT_EQ(model.currentStep.value(), DeleteAccountStep::step2);
    EXPECT_EQ(dismissed, 0);

    model.isDeleting = false;
    model.cancelOperation();
    EXPECT_EQ(model.currentStep.value(), DeleteAccountStep::step1);
    EXPECT_EQ(model.verificationCode.value(), "123456");
    EXPECT_EQ(dismissed, 0);

    model.cancelOperation();
    EXPECT_EQ(dismissed, 1);
}

TEST(DeleteAccountViewModel, DeleteNeedsACodeAsTypedAndTheTickAndSendsTheCodeTrimmed) {
    struct Case {
        const char* typed;
        bool ticked;
        bool usable;
    };
    const Case cases[] = {
        {" 123456\n", true, true}, {"123456", false, false}, {"", true, false},
        {" \n\t", true, true},     {" \n\t", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DeleteAccountViewModel model("demo@example.com");
        model.verificationCode = c.typed;
        model.hasConfirmedInformation = c.ticked;
        EXPECT_EQ(model.canDelete(), c.usable);
    }

    DeleteAccountViewModel model("demo@example.com");
    std::vector<std::string> sent;
    model.onDelete = [&](const std::string& code) { sent.push_back(code); };
    model.verificationCode = " 123456\n";
    model.hasConfirmedInformation = true;
    model.confirmDeletion();
    EXPECT_EQ(sent, std::vector<std::string>{"123456"});
    EXPECT_TRUE(model.isDeleting.value());
    EXPECT_FALSE(model.canDelete());
    EXPECT_FALSE(model.canSendCode());
}

TEST(DeleteAccountViewModel, TheTermsCountAsReadWithinTwentyPointsOfTheBoxBottom) {
    struct Case {
        std::optional<double> markerBottom;
        bool reached;
    };
    const Case cases[] = {{std::nullopt, false}, {400, false}, {162.5, false}, {162, true}, {90, true}};
    for (const auto& c : cases)
        EXPECT_EQ(DeleteAccountViewModel::hasReachedTermsEnd(c.markerBottom, 142), c.reached)
            << c.markerBottom.value_or(-1);
}

TEST(DeleteAccountViewModel, TheNoticeHighlightsTheAddressWhereTheTextPlacesIt) {
    const std::string email = "demo@example.com";
    EXPECT_EQ(DeleteAccountViewModel::makeEmailNotice("Code to %@.", email), (Notice{"Code to ", email, "."}));
    EXPECT_EQ(DeleteAccountViewModel::makeEmailNotice("%@ then %@ again", email), (Notice{"", email, " then "}));
    EXPECT_EQ(DeleteAccountViewModel::makeEmailNotice("No address here", email),
              (Notice{"No address here", std::nullopt, ""}));
    DeleteAccountViewModel model(email);
    EXPECT_EQ(model.emailNotice(), (Notice{"We'll send a verification code to ", email, "."}));
}

} // namespace
