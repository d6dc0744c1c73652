/*
 * Checks the view model behind the e-mail code page, with every dependency replaced by a lambda
 * that records its call. Requests for a code and logins take their outcome from two queues through
 * next(), which leaves a promise open once its queue is empty. A test fills the queues first,
 * drives the model as the page would, and drains the loop before it looks at results that arrive
 * through a promise. What the model did is then read from the recorded logins, events, toasts,
 * windows and links.
 */
#include "Common/Storage/Network/APIError.h"
#include "Module/Login/BrenvikOversea/ViewModel/BrenvikOverseaCodeInputViewModel.h"
#include "tests/Module/Login/LoginTestFixture.h"

#include <deque>
#include <gmock/gmock.h>

namespace {

class EmailCodePage : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The address is set before the model is made, because the model's address text comes from
        // the shared login manager.
        LoginManager::shared().email = "someone@example.com";
        BrenvikOverseaCodeInputViewModel::Dependencies d;
        d.getEmailVerifyCode = [this] {
            ++codeRequests;
            return next(codeReplies);
        };
        d.emailLogin = [this](const std::string& code) {
            logins.push_back(code);
            return next(loginReplies);
        };
        d.setupRootWindow = [this](bool show) { rootWindows.push_back(show); };
        d.dataEvent = [this](std::string_view id) { events.push_back("data:" + std::string(id)); };
        d.report = [this](std::string_view id) { events.push_back("report:" + std::string(id)); };
        d.openURL = [this](const std::string& url) { opened.push_back(url); };
        model = BrenvikOverseaCodeInputViewModel::make(d);
        model->showError = [this](const Error& error) { toasts.push_back(error.description()); };
    }

    // Takes the front reply: an error gives a rejected promise and nullopt a fulfilled one. With
    // no reply left the promise stays pending and its resolver goes into held, so a test can look
    // at the state in between and settle it later.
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

    std::shared_ptr<BrenvikOverseaCodeInputViewModel> model;
    std::deque<std::optional<Error>> codeReplies;
    std::deque<std::optional<Error>> loginReplies;
    std::vector<Resolver<bool>> held;
    int codeRequests = 0;
    std::vector<std::string> logins;
    std::vector<bool> rootWindows;
    std::vector<std::string> events;
    std::vector<std::string> toasts;
    std::vector<std::string> opened;
};

TEST_F(EmailCodePage, EveryShowingAsksForACodeAndAFailureIsAToast) {
    codeReplies = {std::nullopt, Error("HTTPClientError", 7, "could not connect")};
    model->viewDidAppear();
    model->inputChanged("1");
    model->viewDidAppear();
    testLoop().drain();
    EXPECT_EQ(codeRequests, 2);
    EXPECT_THAT(toasts, testing::ElementsAre("could not connect"));
    model->inputChanged("12");
    model->inputChanged("123");
    // The event fires on the first edit after each showing: "1" follows the first showing and "12"
    // the second, while "123" adds nothing, which makes two.
    EXPECT_EQ(count("data:verify_code_input"), 2u) << "once after each request";
}

TEST_F(EmailCodePage, OnlySixCharactersEnableTheButtonAndNothingLogsInByItself) {
    struct Case {
        std::string code;
        bool enabled;
    };
    // "12345" is tried before any login has started, so its Return is turned down by length alone.
    // The login for "123456" finds no queued reply and stays pending from there on.
    for (const Case& c : {Case{"12345", false}, Case{"123456", true}, Case{"12346", false}, Case{"", false}}) {
        model->inputChanged(c.code);
        EXPECT_EQ(model->isLoginButtonEnabled(), c.enabled) << c.code;
        model->insertNewline(c.code);
        testLoop().drain();
    }
    EXPECT_THAT(logins, testing::ElementsAre("123456")) << "Return logs in only with six characters";

    model->didCompleteInput("654321");
    EXPECT_EQ(count("report:input_verify_code_finish"), 1u);
    EXPECT_EQ(logins.size(), 1u) << "a complete code waits for the button";
    // The one click report comes from the Return with "123456"; completing a code adds none.
    EXPECT_EQ(count("report:click_login"), 1u);
}

TEST_F(EmailCodePage, AWrongCodeShowsTheLineUntilTheNextEditAndOtherFailuresAToast) {
    // The replies are used in order: code 1110 answers the first login and marks the code as
    // wrong, the connection error answers the second and becomes a toast.
    loginReplies = {APIError::make(1110, "wrong")->toError(), Error("HTTPClientError", 7, "could not connect")};
    model->didClickLoginButton("111111");
    testLoop().drain();
    EXPECT_FALSE(model->isLoading());
    EXPECT_TRUE(model->isShowingCodeError());
    EXPECT_TRUE(toasts.empty());
    model->inputChanged("11111");
    EXPECT_FALSE(model->isShowingCodeError());
    model->didClickLoginButton("111112");
    testLoop().drain();
    EXPECT_FALSE(model->isShowingCodeError());
    EXPECT_THAT(toasts, testing::ElementsAre("could not connect"));
    EXPECT_TRUE(rootWindows.empty());
}

TEST_F(EmailCodePage, TheOverlayShowsWhileOneLoginRunsAndSuccessOpensTheHomeWindow) {
    model->didClickLoginButton("123456");
    EXPECT_TRUE(model->isLoading());
    model->insertNewline("123456");
    EXPECT_THAT(logins, testing::ElementsAre("123456")) << "no second login while one runs";
    // No login reply was queued, so the resolver of the running login is the last one in held.
    held.back().fulfill(true);
    testLoop().drain();
    EXPECT_FALSE(model->isLoading());
    EXPECT_THAT(rootWindows, testing::ElementsAre(true));
}

TEST_F(EmailCodePage, TheAddressIsShownInFullAndTheHelpLinkOpensItsPage) {
    EXPECT_EQ(BrenvikOverseaCodeInputViewModel::emailText(), "someone@example.com");
    model->didClickNoReceiveEmail();
    EXPECT_THAT(opened, testing::ElementsAre(BrenvikOverseaCodeInputViewModel::noReceiveEmailURL()));
    EXPECT_EQ(count("report:click_login_email"), 1u);
}

} // namespace
