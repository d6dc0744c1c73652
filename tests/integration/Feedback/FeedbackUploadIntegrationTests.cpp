/*
 * Drives uploads, downloads and feedback requests against the shared DevService and checks both
 * what the callbacks report and what the service recorded. Each test starts from a reset service,
 * a new Quillet instance and a host holding a newly made token. Work is started first, then the
 * test loop runs until a callback has filled a local variable or the delegate's lists, and the
 * results are read after that. Delayed steps are reached by advancing the loop's clock.
 */
#include "Dravin/DravinManager.h"
#include "Dravin/WebURL.h"
#include "Quillet/FeedbackHelper.h"
#include "tests/Dravin/RecordingDelegate.h"
#include "tests/integration/Feedback/FeedbackTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Quillet;

namespace {

class FeedbackUploadIntegrationTest : public testing::Test {
protected:
    void SetUp() override {
        resetDevService();
        DevServiceFeedback::reset();
        address = sharedDevService().address();
        // The token is made from the service's address, so the address has to be read first.
        host->token = DevServiceFeedback::makeFeedbackToken(address);
        // The shared instance outlives a single test, so it is replaced before the host and the
        // upload manager are attached; attached earlier, they would stay on the old instance.
        Quillet::Quillet::shared() = std::make_shared<Quillet::Quillet>();
        // Quillet holds its data source weakly, so the fixture's host member is what keeps it
        // alive during the test.
        Quillet::Quillet::shared()->dataSource = host;
        Quillet::Quillet::shared()->setUploadManager(std::make_shared<FeedbackUploadManager>());
    }

    std::vector<DevServiceRecordedRequest> requestsTo(const std::string& path) const {
        std::vector<DevServiceRecordedRequest> found;
        for (const auto& request : sharedDevService().hook().requests()) {
            // The whole path has to match, so a request to a longer path with the same beginning
            // is not counted.
            if (request.path == path)
                found.push_back(request);
        }
        return found;
    }

    std::string address;
    std::shared_ptr<TestFeedbackHost> host = std::make_shared<TestFeedbackHost>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    ScratchFolder folder;
};

TEST_F(FeedbackUploadIntegrationTest, UploadSendsTheRawBodyWithTheTokenVerbatim) {
    const auto token = DevServiceFeedback::makeUploadToken();
    // The explicit length 9 keeps the zero byte inside the string. Without it the text would end
    // after "log", and an upload that stops at a zero byte would go unnoticed.
    const std::string bytes("log\0line\n", 9);
    auto task = Dravin::DravinManager::defaultManager()->uploadData(
        std::vector<std::uint8_t>(bytes.begin(), bytes.end()), address + "/feedback/file/new/", token, std::nullopt,
        delegate);
    task->resume();
    ASSERT_TRUE(testLoop().runUntil([&] { return !delegate->events.empty(); }));
    ASSERT_EQ(delegate->events.size(), 1u);
    const auto stored = DevServiceFeedback::storedFiles();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(delegate->events[0], "success " + stored[0].url);
    EXPECT_EQ(stored[0].body, bytes);
    EXPECT_EQ(stored[0].headers.at("Authorization"), token);
    EXPECT_EQ(task->responseBody->fileSize, 9);
    EXPECT_EQ(task->status, Dravin::DravinTaskStatus::completed);
}

TEST_F(FeedbackUploadIntegrationTest, ServerErrorFailsOnceWithoutRetry) {
    sharedDevService().hook().addFault({DevServiceFault::Kind::reply, "/feedback/file/new/", 0, 500, "", 1});
    auto task = Dravin::DravinManager::defaultManager()->uploadData(
        {'x'}, address + "/feedback/file/new/", DevServiceFeedback::makeUploadToken(), std::nullopt, delegate);
    task->resume();
    ASSERT_TRUE(testLoop().runUntil([&] { return !delegate->events.empty(); }));
    // The absence of a retry cannot be waited for. The clock moves 3 seconds, beyond the
    // one-second delay of a retried connection, and the loop then runs for 200 ms on a condition
    // that never holds, so a retry would have time to show up as another event or request.
    testLoop().advance(3);
    testLoop().runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failure 500"});
    EXPECT_EQ(requestsTo("/feedback/file/new/").size(), 1u);
    EXPECT_TRUE(DevServiceFeedback::storedFiles().empty());
}

TEST_F(FeedbackUploadIntegrationTest, MissingTokenIsReportedAsRequireToken) {
    auto task = Dravin::DravinManager::defaultManager()->uploadData({'x'}, address + "/feedback/file/new/",
                                                                    std::nullopt, std::nullopt, delegate);
    task->resume();
    // The wait is on failures rather than events because its first element is read right after.
    ASSERT_TRUE(testLoop().runUntil([&] { return !delegate->failures.empty(); }));
    const auto& failure = delegate->failures[0];
    EXPECT_EQ(failure.reasonAs<Dravin::UnauthorizedErrorReason>(), Dravin::UnauthorizedErrorReason::requireToken);
    EXPECT_EQ(failure.errorCode(), 401);
}

TEST_F(FeedbackUploadIntegrationTest, RefusedConnectionIsRetriedOnceAfterOneSecond) {
    // Nothing listens on port 1 of the loopback.
    auto task = Dravin::DravinManager::defaultManager()->uploadData({'x'}, "https://127.0.0.1:1/feedback/file/new/",
                                                                    "t", std::nullopt, delegate);
    task->resume();
    ASSERT_TRUE(testLoop().runUntil([&] { return delegate->events.size() == 1; }));
    // The delegate is asked before the retry is counted: the question carries 0 and retryCount is
    // still 0.
    EXPECT_EQ(delegate->events[0], "shouldRetry 0");
    EXPECT_EQ(task->retryCount, 0u);
    // The retry waits on the loop's clock, so the second is advanced by hand. The new attempt is
    // refused too, which brings the list to three events: "shouldRetry 0", "shouldRetry 1" and the
    // final failure.
    testLoop().advance(1.0);
    ASSERT_TRUE(testLoop().runUntil([&] { return delegate->events.size() == 3; }));
    EXPECT_EQ(task->retryCount, 1u);
    EXPECT_EQ(delegate->events[1], "shouldRetry 1");
    EXPECT_TRUE(delegate->events[2].starts_with("failure "));
    EXPECT_EQ(delegate->failures[0].kind(), Dravin::DravinTaskError::Kind::unknowError);
    EXPECT_EQ(task->status, Dravin::DravinTaskStatus::failed);
}

TEST_F(FeedbackUploadIntegrationTest, UnreadCountAndLanguagesComeFromTheService) {
    std::optional<int> count;
    std::optional<std::vector<std::string>> langs;
    Quillet::Quillet::shared()->getUnreadCount([&](int n) { count = n; });
    Quillet::Quillet::shared()->getLangs([&](std::vector<std::string> l) { langs = l; });
    // The two answers may arrive in either order, so the loop runs until both are set.
    ASSERT_TRUE(testLoop().runUntil([&] { return count && langs; }));
    EXPECT_EQ(*count, 2);
    EXPECT_EQ(*langs, (std::vector<std::string>{"en-US", "zh-CN"}));
    auto unread = requestsTo("/feedback/v1/feedback/unread/");
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0].headers.at("fb-authorization"), *host->token);
    EXPECT_EQ(unread[0].headers.at("fb-producttag"), "velkor");
    // The token was asked for once; the second operation reused it.
    EXPECT_EQ(host->tokenRequests, 1);
}

TEST_F(FeedbackUploadIntegrationTest, FailuresOfDisplayOperationsAnswerZero) {
    // The host reads its token when it is asked for one, so replacing it before the first request
    // is enough.
    host->token = DevServiceFeedback::makeFeedbackToken(address, -60);
    std::optional<int> count;
    Quillet::Quillet::shared()->getUnreadCount([&](int n) { count = n; });
    ASSERT_TRUE(testLoop().runUntil([&] { return count.has_value(); }));
    // count starts empty, so a 0 here came through the callback and is not a leftover initial
    // value.
    EXPECT_EQ(*count, 0);
}

TEST_F(FeedbackUploadIntegrationTest, ErrorCodeReportUploadsCompressedLogsFirst) {
    auto first = writeFile(folder.path() / "a.log", std::string(5000, 'a') + "\nend");
    auto second = writeFile(folder.path() / "b.log", "second file");
    FeedbackLogFiles files{std::make_shared<FeedbackLogFile>("A", fileURLText(first.string())),
                           std::make_shared<FeedbackLogFile>("B", fileURLText(second.string()))};
    std::optional<bool> ok;
    Quillet::Quillet::shared()->addErrorCode({FeedbackQuestion("it broke")}, files,
                                             [&](bool success, std::optional<Error>) { ok = success; });
    ASSERT_TRUE(testLoop().runUntil([&] { return ok.has_value(); }));
    EXPECT_TRUE(*ok);
    // Two files go up after a single request to the error-code token path; the general token path
    // has to stay unused.
    EXPECT_EQ(requestsTo("/feedback/v1/dravin/fb_error_code/token/").size(), 1u);
    EXPECT_TRUE(requestsTo("/feedback/v1/dravin/token/").empty());

    auto stored = DevServiceFeedback::storedFiles();
    ASSERT_EQ(stored.size(), 2u);
    // The service side reads the gzip body back to the file's text.
    std::set<std::string> contents;
    for (const auto& file : stored) {
        EXPECT_EQ(file.headers.at("content-encoding"), "gzip");
        contents.insert(file.body);
    }
    // The uploads may finish in any order, so the bodies are compared as a set. The size check
    // above makes sure that a file stored twice does not hide behind the set.
    EXPECT_EQ(contents, (std::set<std::string>{readFile(first), "second file"}));

    auto report = requestsTo("/feedback/v1/error_code/add/");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].headers.at("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    // This is the percent-escaped form of {"content":"it broke"}; the space has to become %20, not
    // a plus sign.
    EXPECT_NE(report[0].body.find("extra_questions=%7B%22content%22%3A%22it%20broke%22%7D"), std::string::npos);
    // Each stored file has to be named in the report. Only the part from the last slash on is
    // searched for: a URL ending in /files/7 is looked up as /7.
    for (const auto& file : stored)
        EXPECT_NE(report[0].body.find(Dravin::percentEscaped(file.url.substr(file.url.rfind('/')), "-._~/?")),
                  std::string::npos);
}

TEST_F(FeedbackUploadIntegrationTest, FailedLogUploadStopsTheReport) {
    // The fault covers the file path alone, so the token request still succeeds and the 500 comes
    // from the upload itself.
    sharedDevService().hook().addFault({DevServiceFault::Kind::reply, "/feedback/file/new/", 0, 500, "", -1});
    auto log = writeFile(folder.path() / "a.log", "text");
    std::optional<Error> error;
    bool done = false;
    // The token info is shared state, so it is cleared here and the host's token is parsed and
    // passed to the helper directly.
    currentTokenInfo().reset();
    auto token = FeedbackTokenInfo::parse(host->token);
    FeedbackHelper::errorCodeAdd(*token, {}, {std::make_shared<FeedbackLogFile>("A", fileURLText(log.string()))}, {})
        .observe([&](const Promise<std::optional<std::string>>::Result& r) {
            // A result holds its value at index 0 and its error at index 1. done is kept apart
            // from error so that an unexpected success also ends the wait and then fails the check
            // on error, instead of running into a timeout.
            done = true;
            if (r.index() == 1)
                error = std::get<1>(r);
        });
    ASSERT_TRUE(testLoop().runUntil([&] { return done; }));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is("Dravin.DravinTaskError", 500));
    EXPECT_TRUE(requestsTo("/feedback/v1/error_code/add/").empty());
}

TEST_F(FeedbackUploadIntegrationTest, DownloadWritesOnlyWholeSuccessfulReplies) {
    const auto token = DevServiceFeedback::makeUploadToken();
    // The service needs a file to serve, so four bytes are uploaded first, and the URL in that
    // reply is what gets downloaded below.
    auto task = Dravin::DravinManager::defaultManager()->uploadData({'d', 'a', 't', 'a'}, address + "/upload/x", token,
                                                                    std::nullopt, delegate);
    task->resume();
    ASSERT_TRUE(testLoop().runUntil([&] { return !delegate->events.empty(); }));
    // The download call takes no token argument, so the shared token info is filled beforehand.
    currentTokenInfo() = FeedbackTokenInfo::parse(host->token);

    // Nothing in the test creates the folder "sub"; the download has to do it.
    const auto target = folder.path() / "sub" / "saved.bin";
    std::optional<bool> saved;
    requestFeedbackDownload({task->responseBody->url, fileURLText(target.string())})
        .observe([&](const Promise<bool>::Result& r) { saved = r.index() == 0; });
    ASSERT_TRUE(testLoop().runUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_EQ(readFile(target), "data");

    // The second download asks for a file that was not uploaded. It has to end in an error and
    // leave neither the target nor a partial file with ".download" added to its name.
    const auto missing = folder.path() / "missing.bin";
    std::optional<bool> failed;
    requestFeedbackDownload({address + "/files/999999", fileURLText(missing.string())})
        .observe([&](const Promise<bool>::Result& r) { failed = r.index() == 1; });
    ASSERT_TRUE(testLoop().runUntil([&] { return failed.has_value(); }));
    EXPECT_TRUE(*failed);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing.bin.download"));
}

} // namespace
