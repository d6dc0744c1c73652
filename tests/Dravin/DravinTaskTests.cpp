#include "Dravin/DravinManager.h"
#include "Dravin/DravinNotifications.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/Dravin/FakeTransport.h"
#include "tests/Dravin/RecordingDelegate.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Dravin;

namespace {

const char* kStored = R"({"url":"https://files.example/a.log","fsize":12,"mime":"text/plain"})";

class DravinTaskTest : public testing::Test {
protected:
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<DravinConfig> config =
        std::make_shared<DravinConfig>("", Environment::development, FileAccessType::publicAccess);
    std::shared_ptr<DravinManager> manager =
        DravinManager::make(std::make_shared<DravinSessionDelegate>(), config, transport, DispatchQueue::main());
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

    std::shared_ptr<DravinTask> startUpload(std::optional<std::string> token = "tok:en") {
        auto task = manager->uploadData({'a', 'b', 'c'}, "https://files.example/up/", token, std::nullopt, delegate);
        task->resume();
        testLoop().drain();
        return task;
    }
    // The retry runs on a worker queue once the delay has passed on the manual clock.
    void waitForAttempts(size_t count) {
        EXPECT_TRUE(testLoop().runUntil([&] { return transport->count() >= count; }));
    }
};

TEST_F(DravinTaskTest, NothingIsSentUntilResume) {
    auto task = manager->uploadData({'x'}, "https://files.example/up/", "t", std::nullopt, delegate);
    testLoop().drain();
    EXPECT_EQ(task->status, DravinTaskStatus::ready);
    EXPECT_EQ(transport->count(), 0u);
    task->resume();
    EXPECT_EQ(task->status, DravinTaskStatus::running);
    EXPECT_EQ(transport->count(), 1u);
}

TEST_F(DravinTaskTest, SendsTheRawBodyWithTheTokenVerbatim) {
    HeaderFields headers{{"authorization", "caller's"}, {"content-encoding", "gzip"}};
    auto task = manager->uploadData({0x1f, 0x8b, 0}, "https://files.example/up/", "tok:en==", headers, delegate);
    task->resume();
    auto sent = transport->request(0);
    EXPECT_EQ(sent.method, ::HTTPMethod::post);
    EXPECT_EQ(sent.url, "https://files.example/up/");
    EXPECT_EQ(sent.body, std::string("\x1f\x8b\0", 3));
    EXPECT_EQ(sent.timeout, 60.0);
    EXPECT_EQ(sent.headers.count("Authorization"), 1u);
    EXPECT_EQ(sent.headers.count("authorization"), 0u);
    EXPECT_EQ(sent.headers["Authorization"], "tok:en==");
    EXPECT_EQ(sent.headers["content-encoding"], "gzip");
    EXPECT_EQ(sent.headers.count("Content-Type"), 0u);

    auto untokened = manager->uploadData({'x'}, "https://files.example/up/", std::nullopt,
                                         HeaderFields{{"Authorization", "mine"}}, delegate);
    untokened->resume();
    EXPECT_EQ(transport->request(1).headers["Authorization"], "mine");
    auto bare = manager->uploadData({'x'}, "https://files.example/up/", std::nullopt, std::nullopt, delegate);
    bare->resume();
    EXPECT_TRUE(transport->request(2).headers.empty());
}

TEST_F(DravinTaskTest, SuccessDecodesTheBodyAndReportsOnce) {
    auto task = startUpload();
    transport->reply(0, 200, kStored, {{"X-Stored", "yes"}});
    testLoop().drain();
    EXPECT_EQ(task->status, DravinTaskStatus::completed);
    ASSERT_TRUE(task->responseBody);
    EXPECT_EQ(task->responseBody->fileSize, 12);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"success https://files.example/a.log"});
    EXPECT_EQ(delegate->successHeaders->at("x-stored"), "yes");
    ASSERT_EQ(delegate->progress.size(), 1u);
    EXPECT_EQ(delegate->progress[0].completedUnitCount, 3);
    EXPECT_EQ(delegate->progress[0].totalUnitCount, 3);
    EXPECT_EQ(manager->sessionDelegate()->registeredCount(), 0u);
    // A finished task neither starts again nor reports again.
    task->resume();
    task->start();
    testLoop().drain();
    EXPECT_EQ(task->status, DravinTaskStatus::completed);
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(delegate->events.size(), 1u);
}

TEST_F(DravinTaskTest, ServerErrorFailsOnceWithoutRetry) {
    auto task = startUpload();
    transport->reply(0, 500, "");
    testLoop().drain();
    testLoop().advance(5);
    testLoop().drain();
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(task->status, DravinTaskStatus::failed);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failure 500"});
    EXPECT_EQ(delegate->failures[0].reasonAs<ServerErrorReason>(), ServerErrorReason::InternalServerError);
}

TEST_F(DravinTaskTest, TransportFailureIsRetriedOnceAfterOneSecond) {
    auto task = startUpload();
    transport->fail(0, Error("net", 7, "refused"));
    testLoop().drain();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"shouldRetry 0"});
    testLoop().advance(0.9);
    testLoop().drain();
    EXPECT_EQ(transport->count(), 1u);
    testLoop().advance(0.1);
    waitForAttempts(2);
    EXPECT_EQ(task->retryCount, 1u);
    EXPECT_EQ(transport->request(1).body, "abc");
    EXPECT_EQ(task->status, DravinTaskStatus::running);

    transport->fail(1, Error("net", 7, "refused again"));
    testLoop().drain();
    testLoop().advance(5);
    testLoop().drain();
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"shouldRetry 0", "shouldRetry 1", "failure 7"}));
    EXPECT_EQ(delegate->failures[0].kind(), DravinTaskError::Kind::unknowError);
    ASSERT_TRUE(delegate->failures[0].underlyingError());
    EXPECT_TRUE(delegate->failures[0].underlyingError()->is("net", 7));
    EXPECT_EQ(task->status, DravinTaskStatus::failed);
}

TEST_F(DravinTaskTest, RetryThatSucceedsReportsSuccessOnly) {
    auto task = startUpload();
    transport->fail(0, Error("net", 7, "refused"));
    testLoop().drain();
    testLoop().advance(1.0);
    waitForAttempts(2);
    testLoop().drain();
    transport->reply(1, 200, kStored);
    testLoop().drain();
    EXPECT_EQ(delegate->events.back(), "success https://files.example/a.log");
    EXPECT_EQ(task->status, DravinTaskStatus::completed);
}

TEST_F(DravinTaskTest, CancelledTaskIsNeverRetried) {
    std::vector<std::string> posted;
    auto token = NotificationCenter::defaultCenter().observe(
        Notifications::Task::didCancel, nullptr, nullptr, [&](const Notification& n) {
            if (n.info<std::shared_ptr<DravinURLTask>>(Notifications::Key::task))
                posted.push_back(n.name);
        });
    auto task = startUpload();
    task->cancel();
    EXPECT_EQ(task->status, DravinTaskStatus::cancelled);
    testLoop().drain();
    testLoop().advance(5);
    testLoop().drain();
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"cancel"});
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(DravinTaskTest, CancelWhileARetryWaitsEndsTheUploadThere) {
    auto task = startUpload();
    transport->fail(0, Error("net", 7, "refused"));
    testLoop().drain();
    testLoop().advance(0.5);
    task->cancel();
    EXPECT_EQ(task->status, DravinTaskStatus::cancelled);
    testLoop().advance(0.5);
    // The retry comes due on a worker queue and lets the request go without sending it again.
    EXPECT_TRUE(testLoop().runUntil([&] { return manager->sessionDelegate()->registeredCount() == 0; }));
    testLoop().advance(5);
    testLoop().drain();
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(task->retryCount, 0u);
    EXPECT_EQ(task->status, DravinTaskStatus::cancelled);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"shouldRetry 0"});
    // Nor does a retry asked for by hand go out for it.
    EXPECT_FALSE(manager->retry(*task));
    testLoop().drain();
    EXPECT_EQ(transport->count(), 1u);
}

TEST_F(DravinTaskTest, CancelOfARetriedUploadStopsTheNewAttempt) {
    auto task = startUpload();
    transport->fail(0, Error("net", 7, "refused"));
    testLoop().drain();
    testLoop().advance(1);
    waitForAttempts(2);
    EXPECT_TRUE(testLoop().runUntil([&] { return task->retryCount == 1u; }));
    task->cancel();
    testLoop().drain();
    testLoop().advance(5);
    testLoop().drain();
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_EQ(task->status, DravinTaskStatus::cancelled);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"shouldRetry 0", "cancel"}));
    EXPECT_EQ(manager->sessionDelegate()->registeredCount(), 0u);
}

TEST_F(DravinTaskTest, DelegateThatRefusesRetryGetsTheFailureAtOnce) {
    delegate->retryAnswer = false;
    auto task = startUpload();
    transport->fail(0, Error("net", 2, "down"));
    testLoop().drain();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"shouldRetry 0", "failure 2"}));
}

TEST_F(DravinTaskTest, TaskWithoutDelegateIsNeverRetried) {
    auto task = manager->uploadData({'x'}, "https://files.example/up/", "t", std::nullopt, nullptr);
    task->resume();
    transport->fail(0, Error("net", 2, "down"));
    testLoop().drain();
    testLoop().advance(2);
    testLoop().drain();
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(task->status, DravinTaskStatus::failed);
}

class BridgedRecorder final : public DravinTaskBridgedDelegate {
public:
    std::vector<Error> failures;
    std::optional<bool> retry;
    void didUploadSuccess(DravinTask&, const DravinTaskResponseBody&, const HeaderFields&) override {}
    void didFailedWithError(DravinTask&, const Error& error) override { failures.push_back(error); }
    std::optional<bool> shouldRetry(DravinTask&, const Error&, std::uint64_t) override { return retry; }
};

TEST_F(DravinTaskTest, BridgedDelegateDecidesRetriesOnlyWhenItAnswers) {
    auto bridged = std::make_shared<BridgedRecorder>();
    auto task = manager->uploadData({'x'}, "https://files.example/up/", "t", std::nullopt, bridged);
    task->resume();
    transport->fail(0, Error("net", 2, "down"));
    testLoop().drain();
    // Without an answer there is no retry, and the transport's own error is handed over unchanged.
    ASSERT_EQ(bridged->failures.size(), 1u);
    EXPECT_TRUE(bridged->failures[0].is("net", 2));

    bridged->retry = true;
    auto second = manager->uploadData({'x'}, "https://files.example/up/", "t", std::nullopt, bridged);
    second->resume();
    transport->fail(1, Error("net", 2, "down"));
    testLoop().drain();
    testLoop().advance(1);
    waitForAttempts(3);
    EXPECT_EQ(second->retryCount, 1u);
}

TEST_F(DravinTaskTest, TwoHundredWithoutStoredFileIsAFailureWithItsStatus) {
    auto task = startUpload();
    transport->reply(0, 200, "not json");
    testLoop().drain();
    EXPECT_EQ(task->status, DravinTaskStatus::failed);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failure 200"});

    auto binary = startUpload();
    transport->reply(1, 200, std::string("\xff\xfe", 2));
    testLoop().drain();
    EXPECT_EQ(delegate->failures.back().reasonAs<ResponseErrorReason>(), ResponseErrorReason::responseBodyEmpty);
}

TEST_F(DravinTaskTest, SuspendAndResumePostTheirNotifications) {
    std::vector<std::string> names;
    auto token = NotificationCenter::defaultCenter().observe("", nullptr, nullptr, [&](const Notification& n) {
        if (n.name.starts_with("com.dravin.notification.name.task."))
            names.push_back(n.name);
    });
    auto task = startUpload();
    task->suspend();
    EXPECT_EQ(task->status, DravinTaskStatus::suspended);
    // A reply that comes while suspended waits for the resume.
    transport->reply(0, 200, kStored);
    testLoop().drain();
    EXPECT_TRUE(delegate->events.empty());
    task->resume();
    testLoop().drain();
    EXPECT_EQ(delegate->events.size(), 1u);
    EXPECT_EQ(names, (std::vector<std::string>{Notifications::Task::didResume, Notifications::Task::didSuspend,
                                               Notifications::Task::didResume}));
}

TEST_F(DravinTaskTest, RetryNeedsAPayload) {
    auto task = startUpload();
    DravinTask empty(manager->session(), task->task(), std::nullopt, std::nullopt);
    EXPECT_FALSE(manager->retry(empty));
    EXPECT_EQ(empty.retryCount, 0u);
    EXPECT_TRUE(manager->retry(*task));
    EXPECT_EQ(task->retryCount, 1u);
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(DravinTaskTest, UnreadableFileFailsAfterItsRetry) {
    auto task = manager->uploadFileURL("/nonexistent/velkor/file.log", "https://files.example/up/", "t", std::nullopt,
                                       delegate);
    task->resume();
    testLoop().drain();
    testLoop().advance(1);
    EXPECT_TRUE(testLoop().runUntil([&] { return task->status == DravinTaskStatus::failed; }));
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(delegate->events.back(), "failure " + std::to_string(DravinURLError::fileUnreadable));
}

TEST(DravinTaskResponseBodyTest, DecodesTheStoredFile) {
    auto full = DravinTaskResponseBody::decode(
        R"({"url":"https://f.example/v.mp4","fsize":9,"mime":"video/mp4","videoCover":"https://f.example/c.jpg",)"
        R"("picSize":[640,480],"md5":"abc","extra":true})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->videoCoverURL, "https://f.example/c.jpg");
    EXPECT_EQ(full->resolution, (std::vector<std::int64_t>{640, 480}));
    auto nulls = DravinTaskResponseBody::decode(R"({"url":"https://f.example/a","fsize":1,"mime":"a","picSize":null})");
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->resolution);
    EXPECT_EQ(nulls->encode(), R"({"url":"https://f.example/a","fsize":1,"mime":"a"})");
    for (const char* bad : {R"({"url":"https://f.example/a","fsize":1})", R"({"url":"a b","fsize":1,"mime":"a"})",
                            R"({"url":"https://f/a","fsize":"1","mime":"a"})"})
        EXPECT_FALSE(DravinTaskResponseBody::decode(bad)) << bad;
}

} // namespace
