/*
 * Takes the account deletion model through its requests to DevService and checks what the user
 * would see. The model raises the actions, the flow sends the requests, and a recording presenter
 * notes the modal session, alerts, closing and logout in place of a real window. The tests compare
 * that record, the requests the service received and the state left in the model.
 */
#include "Common/Tools/JsonValue.h"
#include "Module/AppSetting/ViewModel/DeleteAccountFlow.h"
#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"
#include "tests/integration/APITestSupport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// The deletion window's model and requests against DevService; the presenter records what the window would do.
class DeleteAccountFlowTest : public APIIntegrationTest {
protected:
    struct Alert {
        std::string message;
        std::string informativeText;
        std::string button;
        // Needed to compare whole alerts, both in vectors and inside ElementsAre.
        friend bool operator==(const Alert&, const Alert&) = default;
    };

    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        DeleteAccountFlow::Presenter presenter;
        presenter.endModalSession = [this] { events.push_back("end"); };
        presenter.resumeModalSession = [this] { events.push_back("resume"); };
        presenter.showAlert = [this](const std::string& message, const std::string& text, const std::string& button,
                                     std::function<void()> done) {
            alerts.push_back({message, text, button});
            // The alert's continuation is kept and not run, so a test decides when the user
            // presses the button.
            pressAlert = std::move(done);
        };
        presenter.closeWindow = [this] { events.push_back("close"); };
        presenter.logout = [this] { events.push_back("logout"); };
        // The address is read through the fixture when the flow asks for it, so a test can still
        // remove it after the flow is built.
        flow = std::make_shared<DeleteAccountFlow>(presenter, [this] { return email; });
        flow->attach(model);
        // Signing in has already made requests; clearing them lets the tests count from zero.
        sharedDevService().hook().clearRequests();
    }

    // Waits for the reply of the request in flight.
    void settle() {
        // A request ends the modal session and its reply resumes it, so "resume" after "end" marks
        // the reply as handled. Old entries would satisfy this at once: clear the events before
        // waiting for a second request.
        EXPECT_TRUE(testLoop().runUntil([this] { return events.size() >= 2 && events.back() == "resume"; }));
    }

    // The failure sits in the body of a reply with HTTP status 200, as in {"code":1112,"msg":"Too
    // many requests","data":null}. The message is inserted as it is, so it must not contain
    // quotation marks.
    void replyWithCode(const std::string& path, int code, const std::string& message) {
        sharedDevService().hook().addFault(
            {.kind = DevServiceFault::Kind::reply,
             .path = path,
             .status = 200,
             .body = R"({"code":)" + std::to_string(code) + R"(,"msg":")" + message + R"(","data":null})",
             .times = 1});
    }

    std::vector<DevServiceRecordedRequest> requestsTo(const std::string& path) const {
        std::vector<DevServiceRecordedRequest> found;
        for (const auto& request : sharedDevService().hook().requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }

    static constexpr const char* kCodePath = "/api/v1/security/email/verification/code";
    static constexpr const char* kUserPath = "/api/v1/user/";

    std::optional<std::string> email = "demo@example.com";
    std::shared_ptr<DeleteAccountViewModel> model = std::make_shared<DeleteAccountViewModel>("demo@example.com");
    std::shared_ptr<DeleteAccountFlow> flow;
    std::vector<std::string> events;
    std::vector<Alert> alerts;
    std::function<void()> pressAlert;
};

TEST_F(DeleteAccountFlowTest, SendingTheCodeCountsDownAtOnceAndPostsTheAddress) {
    model->sendCode();
    // Checked before the loop runs: the countdown starts with the click, not with the reply.
    EXPECT_EQ(model->sendButtonTitle(), "Sent (60s)");
    settle();

    const auto sent = requestsTo(kCodePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // Both sides are parsed, so spacing in the body makes no difference.
    EXPECT_EQ(*JsonValue::parse(sent[0].body),
              *JsonValue::parse(R"({"address":"demo@example.com","type":"account_deletion"})"));
    EXPECT_THAT(events, ElementsAre("end", "resume"));
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(model->isCountingDown.value());
    testLoop().advance(1);
    EXPECT_EQ(model->sendButtonTitle(), "Sent (59s)");
}

TEST_F(DeleteAccountFlowTest, AFailedCodeRequestStopsTheCountdownAndAlertsUnlessOneWasAlreadySent) {
    struct Case {
        int code;
        std::vector<Alert> expected;
    };
    // Code 1112 means a code was already sent and gives no alert, while 1001 shows the service's
    // message. Both stop the countdown and bring back the "Send Code" title.
    const Case cases[] = {{1112, {}}, {1001, {{"Account Deletion", "Too many requests", "Confirm"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this the second case would find the first one's "resume" and not wait for its
        // own reply.
        events.clear();
        alerts.clear();
        replyWithCode(kCodePath, c.code, "Too many requests");
        model->sendCode();
        settle();
        EXPECT_EQ(alerts, c.expected);
        EXPECT_FALSE(model->isCountingDown.value());
        EXPECT_EQ(model->sendButtonTitle(), "Send Code");
    }
}

TEST_F(DeleteAccountFlowTest, WithoutAnAddressNothingIsSentAndTheCountdownStops) {
    email.reset();
    model->sendCode();
    // No waiting is needed: without an address the flow stops the countdown within the call
    // itself.
    EXPECT_FALSE(model->isCountingDown.value());
    EXPECT_TRUE(requestsTo(kCodePath).empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(DeleteAccountFlowTest, AWrongCodeKeepsStepTwoAsTyped) {
    model->currentStep = DeleteAccountStep::step2;
    model->verificationCode = "000000";
    model->hasConfirmedInformation = true;
    model->confirmDeletion();
    settle();

    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "Account Deletion");
    EXPECT_FALSE(alerts[0].informativeText.empty());
    EXPECT_EQ(alerts[0].button, "Confirm");
    EXPECT_FALSE(model->isDeleting.value());
    EXPECT_EQ(model->verificationCode.value(), "000000");
    // The typed code and the confirmation both survive the failure, so the user can try again
    // without filling in the step anew.
    EXPECT_TRUE(model->canDelete());
    EXPECT_THAT(events, ElementsAre("end", "resume"));
}

TEST_F(DeleteAccountFlowTest, ADeletedAccountSignsOutOnlyOnceTheAlertIsAcknowledged) {
    // The space and the line break are there to be trimmed: the query below carries just 123456.
    model->verificationCode = " 123456\n";
    model->hasConfirmedInformation = true;
    model->confirmDeletion();
    settle();

    const auto sent = requestsTo(kUserPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "DELETE");
    EXPECT_EQ(sent[0].query, "code=123456&verify_code_type=email");
    EXPECT_THAT(alerts, ElementsAre(Alert{"Account Deletion", "Your account has been deleted.", "OK"}));
    // The deletion is over as soon as the reply is in, although the user is still signed in until
    // the alert is acknowledged.
    EXPECT_FALSE(model->isDeleting.value());
    EXPECT_THAT(events, ElementsAre("end", "resume"));

    // Calling an empty std::function would throw, so the test stops here if no alert handed over
    // its continuation.
    ASSERT_TRUE(pressAlert);
    pressAlert();
    EXPECT_THAT(events, ElementsAre("end", "resume", "logout"));
}

TEST_F(DeleteAccountFlowTest, StepOneCancelClosesTheWindow) {
    // The model is still at its first step, and no request is involved, so closing is the only
    // thing recorded.
    model->onDismiss();
    EXPECT_THAT(events, ElementsAre("close"));
}

} // namespace
