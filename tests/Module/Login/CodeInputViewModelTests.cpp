#include "Common/Storage/Network/APIError.h"
#include "Module/Login/National/ViewModel/CodeInputViewModel.h"
#include "Resources/Localizable.h"
#include "tests/Module/Login/LoginTestFixture.h"

#include <deque>
#include <gmock/gmock.h>

namespace {

class SMSCodePage : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        LoginManager::shared().phoneNumber = "13812345678";
        CodeInputViewModel::Dependencies d;
        d.getVerifyCode = [this] {
            ++codeRequests;
            return next(codeReplies);
        };
        d.login = [this](const std::string& code) {
            logins.push_back(code);
            return next(loginReplies);
        };
        d.setupRootWindow = [this](bool show) { rootWindows.push_back(show); };
        d.dataEvent = [this](std::string_view id) { events.push_back("data:" + std::string(id)); };
        d.report = [this](std::string_view id) { events.push_back("report:" + std::string(id)); };
        model = CodeInputViewModel::make(d);
        model->showError = [this](const Error& error) { toasts.push_back(error.description()); };
    }

    Promise<bool> next(std::deque<std::optional<Error>>& replies) {
        if (replies.empty()) {
            auto pending = Promise<bool>::pending();
            held.push_back(pending.second);
            return pending.first;
        }
        auto reply = replies.front();
        replies.pop_front();
        return reply ? Promise<bool>::rejected(*reply) : Promise<bool>::fulfilled(true);
    }
    size_t count(const std::string& event) const { return size_t(std::count(events.begin(), events.end(), event)); }

    std::shared_ptr<CodeInputViewModel> model;
    std::deque<std::optional<Error>> codeReplies;
    std::deque<std::optional<Error>> loginReplies;
    std::vector<Resolver<bool>> held;
    int codeRequests = 0;
    std::vector<std::string> logins;
    std::vector<bool> rootWindows;
    std::vector<std::string> events;
    std::vector<std::string> toasts;
};

TEST_F(SMSCodePage, TheResendButtonCountsDownSixtySecondsOnTheClock) {
    const std::string counting = Localizable::CodeVerify::getCode() + " ";
    codeReplies.push_back(std::nullopt);
    EXPECT_TRUE(model->isGetCodeButtonEnabled()) << "before the first answer";
    model->viewDidAppear();
    testLoop().drain();
    EXPECT_EQ(codeRequests, 1);
    EXPECT_FALSE(model->isGetCodeButtonEnabled());
    EXPECT_EQ(model->getCodeButtonTitle(), counting + "60s");
    testLoop().advance(1);
    EXPECT_EQ(model->getCodeButtonTitle(), counting + "59s");
    testLoop().advance(58);
    EXPECT_EQ(model->getCodeButtonTitle(), counting + "1s");
    EXPECT_FALSE(model->isGetCodeButtonEnabled());
    EXPECT_EQ(count("report:VerificationFlush"), 0u);
    testLoop().advance(1);
    EXPECT_TRUE(model->isGetCodeButtonEnabled());
    EXPECT_EQ(model->getCodeButtonTitle(), Localizable::CodeVerify::retrieveCode());
    EXPECT_EQ(count("report:VerificationFlush"), 1u);
    testLoop().advance(10);
    EXPECT_EQ(count("report:VerificationFlush"), 1u) << "the timer is gone";
}

TEST_F(SMSCodePage, ShowingThePageAgainDuringTheCountdownForTheSameNumberSendsNoSecondCode) {
    codeReplies = {std::nullopt, std::nullopt};
    LoginManager::shared().lastPhoneNumber = "13812345678";
    model->viewDidAppear();
    testLoop().advance(10);
    model->viewDidAppear();
    EXPECT_EQ(codeRequests, 1);
    LoginManager::shared().phoneNumber = "13900000000";
    model->viewDidAppear();
    EXPECT_EQ(codeRequests, 2) << "another number gets its own code";
}

TEST_F(SMSCodePage, AFailedRequestShowsTheErrorAndLeavesTheButtonEnabled) {
    codeReplies.push_back(Error("HTTPClientError", 7, "could not connect"));
    model->viewDidAppear();
    testLoop().drain();
    EXPECT_THAT(toasts, testing::ElementsAre("could not connect"));
    EXPECT_TRUE(model->isGetCodeButtonEnabled());
    EXPECT_EQ(model->timerCount(), 0);
}

TEST_F(SMSCodePage, AWrongCodeShowsTheErrorLineUntilTheNextEditAndOtherFailuresAToast) {
    codeReplies.push_back(std::nullopt);
    loginReplies = {APIError::make(1110, "wrong")->toError(), APIError::make(1110, "wrong")->toError(),
                    Error("HTTPClientError", 7, "could not connect")};
    model->viewDidAppear();
    model->inputChanged();
    model->didCompleteInput("111111");
    testLoop().drain();
    EXPECT_TRUE(model->isShowingCodeError());
    EXPECT_TRUE(toasts.empty());
    model->inputChanged();
    EXPECT_FALSE(model->isShowingCodeError());
    model->didCompleteInput("111112");
    testLoop().drain();
    EXPECT_TRUE(model->isShowingCodeError());
    EXPECT_EQ(count("data:verify_code_input"), 1u) << "once per code request";
    model->didCompleteInput("111113");
    testLoop().drain();
    EXPECT_THAT(toasts, testing::ElementsAre("could not connect"));
    EXPECT_TRUE(rootWindows.empty());

    codeReplies.push_back(std::nullopt);
    model->didClickRetryButton();
    model->inputChanged();
    EXPECT_EQ(count("data:verify_code_input"), 2u) << "again after a resend";
    EXPECT_EQ(count("data:reget_verify_code"), 1u);
    EXPECT_EQ(count("report:click_verify_code_resent"), 1u);
}

TEST_F(SMSCodePage, ACompleteCodeLogsInOnceAndOpensTheHomeWindow) {
    model->didCompleteInput("123456");
    model->didCompleteInput("123456");
    EXPECT_THAT(logins, testing::ElementsAre("123456")) << "no second login while one runs";
    EXPECT_EQ(count("report:input_verify_code_finish"), 2u);
    held.back().fulfill(true);
    testLoop().drain();
    EXPECT_THAT(rootWindows, testing::ElementsAre(true));
}

TEST_F(SMSCodePage, APageThatGoesAwayStopsItsCountdown) {
    codeReplies.push_back(std::nullopt);
    model->viewDidAppear();
    testLoop().drain();
    model.reset();
    testLoop().advance(61);
    EXPECT_EQ(count("report:VerificationFlush"), 0u);
}

TEST_F(SMSCodePage, TheDescriptionNamesTheRegionAndTheMaskedNumber) {
    EXPECT_EQ(CodeInputViewModel::descriptionText(), Localizable::CodeVerify::desc() + " +86 138******78");
    LoginManager::shared().phoneNumber = "12345678";
    LoginManager::shared().regionCode.setValue("1");
    EXPECT_EQ(CodeInputViewModel::descriptionText(), Localizable::CodeVerify::desc() + " +1 ");
}

} // namespace
