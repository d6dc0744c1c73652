/*
 * Drives the feedback uploader with both of its network ends replaced: a fake service answers
 * token requests, and a fake transport holds each upload until the test replies to it or fails it.
 * Work is queued on a test loop with a manual clock, so a test makes a call, settles the loop,
 * replies by transport index, settles again and then checks. Transport indices keep counting
 * through a test, so a second batch of two files continues at index 2. The last test stands apart
 * and checks the gzip output with zlib itself.
 */
#include "Quillet/FeedbackUploadManager.h"
#include "tests/Dravin/FakeTransport.h"
#include "tests/Quillet/FakeFeedbackService.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace Quillet;

namespace {

// Expiry times are written as offsets from the manual clock's start, so a token's remaining life
// is an exact number of seconds.
const double kWallNow = ManualClock::kDefaultWallStart;

class UploadManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The fixture's fields are read when a request arrives, not when the responder is
        // installed. A test can therefore change failTokens, tokenExpiry or uploadURLMember
        // between two calls. Each failing request uses up one of failTokens.
        service.responder = [this](const HTTPRequest& request) -> std::variant<HTTPResponse, Error> {
            if (failTokens > 0) {
                --failTokens;
                return Error("net", 2, "down");
            }
            // Tokens for error codes end in "E", so a test can tell from an upload's Authorization
            // header which token was used.
            const bool errorCode = request.url.find("fb_error_code") != std::string::npos;
            // The member text is pasted in raw just before fsizeLimit, so it has to be either
            // empty or a whole JSON member with its trailing comma. The size limit of [1,10] is
            // what the media test leans on with files of 10 and 11 bytes.
            return FakeFeedbackService::ok(R"({"token":")" + makeUploadTokenText(tokenExpiry) + (errorCode ? "E" : "") +
                                           R"(",)" + uploadURLMember + R"("fsizeLimit":[1,10]})");
        };
        manager->token = FeedbackTokenInfo::parse(makeTokenText(kWallNow + 3600));
    }

    // Binary mode keeps the size on disk equal to the length of the content, which the size limit
    // test needs. The stream is a temporary, so it is flushed and closed at the end of its
    // statement, before the path is returned.
    std::string file(const std::string& name, const std::string& content) {
        auto path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // The number has no effect beyond the address, which lets a test see which upload a stored
    // file came from.
    std::string storedReply(int n) {
        return R"({"url":"https://files.example/)" + std::to_string(n) + R"(","fsize":1,"mime":"m"})";
    }
    // Runs the work that is due without moving the clock: in the retry test the request count
    // stays at 1 after this call and grows once the clock is advanced.
    void settle() { testLoop().drain(); }

    FakeFeedbackService service;
    int failTokens = 0;
    double tokenExpiry = kWallNow + 3600;
    std::string uploadURLMember;
    // Members are built in the order they are declared: the transport goes into dravin's
    // initialiser and dravin into the manager's, so this order has to stay.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<Dravin::DravinManager> dravin =
        Dravin::DravinManager::make(std::make_shared<Dravin::DravinSessionDelegate>(),
                                    std::make_shared<Dravin::DravinConfig>("", Dravin::Environment::development,
                                                                           Dravin::FileAccessType::publicAccess),
                                    transport, DispatchQueue::main());
    std::shared_ptr<FeedbackUploadManager> manager = std::make_shared<FeedbackUploadManager>(dravin);
    ScratchFolder folder;
};

TEST_F(UploadManagerTest, CachedTokenIsKeptUntilThirtySecondsBeforeItsEnd) {
    // With 31 seconds left the token is still reusable. One second later 30 are left, which
    // already counts as too few, so the third call sends a second request.
    tokenExpiry = kWallNow + 31;
    auto first = manager->requestUploadToken(UploadFileType::image);
    settle();
    ASSERT_TRUE(first.isFulfilled());
    EXPECT_TRUE(manager->imageUploadToken);
    (void)manager->requestUploadToken(UploadFileType::image);
    EXPECT_EQ(service.requests.size(), 1u);
    testLoop().advance(1);
    auto refreshed = manager->requestUploadToken(UploadFileType::image);
    settle();
    EXPECT_TRUE(refreshed.isFulfilled());
    EXPECT_EQ(service.requests.size(), 2u);
    EXPECT_NE(service.requests[0].url.find("type=user_image"), std::string::npos);
}

TEST_F(UploadManagerTest, TokenRequestTriesThreeTimesTwoSecondsApart) {
    // Two failures put the requests at 0, 2 and 4 seconds, and the third one brings the token.
    failTokens = 2;
    auto token = manager->requestUploadToken(UploadFileType::log);
    settle();
    EXPECT_EQ(service.requests.size(), 1u);
    testLoop().advance(2);
    EXPECT_EQ(service.requests.size(), 2u);
    testLoop().advance(2);
    settle();
    EXPECT_EQ(service.requests.size(), 3u);
    EXPECT_TRUE(token.isFulfilled());

    // Without this the token just obtained would answer the next call from the cache, and no
    // further request would be counted.
    manager->clearUploadTokens();
    // Three failures use up all the attempts, so the promise is rejected and the total is 3 + 3 =
    // 6 requests.
    failTokens = 3;
    auto failed = manager->requestUploadToken(UploadFileType::log);
    testLoop().advance(2);
    testLoop().advance(2);
    settle();
    EXPECT_TRUE(failed.isRejected());
    EXPECT_EQ(service.requests.size(), 6u);
}

TEST_F(UploadManagerTest, LogFilesGoUpCompressedAndComeBackInOrder) {
    const auto a = file("a.log", "alpha");
    const auto b = file("b.log", "beta");
    std::optional<FeedbackLogFiles> stored;
    manager->uploadLogFiles(
        {std::make_shared<FeedbackLogFile>("A", fileURLText(a)),
         std::make_shared<FeedbackLogFile>("B", fileURLText(b))},
        manager->token, true, FeedbackUploadFilePurpose::normal, [&](const FeedbackLogFiles& files) { stored = files; },
        [](const Error&) { FAIL(); });
    settle();
    // Both uploads are under way before either is answered, so the test can choose the order of
    // the replies.
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->request(0).headers["content-encoding"], "gzip");
    auto body = *transport->request(0).body;
    // 0x1f 0x8b are the two bytes that open a gzip stream, so the body itself is compressed and
    // not just labelled so.
    EXPECT_EQ(static_cast<unsigned char>(body[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(body[1]), 0x8b);
    // The second file is answered first. Nothing may be reported yet, and the final list has to
    // follow the order of the input, not the order of completion.
    transport->reply(1, 200, storedReply(2));
    settle();
    EXPECT_FALSE(stored);
    transport->reply(0, 200, storedReply(1));
    settle();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0]->showName, "A");
    EXPECT_EQ((*stored)[0]->fileUrl, "https://files.example/1");
    EXPECT_EQ((*stored)[1]->fileUrl, "https://files.example/2");
    EXPECT_TRUE(manager->fileTasks.empty());
}

TEST_F(UploadManagerTest, MixedOutcomesReportOnceWhateverFinishesLast) {
    const auto a = file("a.log", "alpha");
    const auto b = file("b.log", "beta");
    int successes = 0, failures = 0;
    FeedbackLogFiles last;
    // Each round starts a new batch while the counters carry on, so the expected counts below are
    // running totals. The rounds use transport indices 0 and 1, then 2 and 3, then 4 and 5.
    auto start = [&] {
        manager->uploadLogFiles(
            {std::make_shared<FeedbackLogFile>("A", fileURLText(a)),
             std::make_shared<FeedbackLogFile>("B", fileURLText(b))},
            manager->token, false, FeedbackUploadFilePurpose::normal,
            [&](const FeedbackLogFiles& files) { ++successes, last = files; }, [&](const Error&) { ++failures; });
        settle();
    };
    // A failure first, then a success: the stored one is reported.
    start();
    transport->reply(0, 500, "");
    settle();
    transport->reply(1, 200, storedReply(2));
    settle();
    EXPECT_EQ(successes, 1);
    // The failed file is left out of the list instead of holding a place in it, so B moves to the
    // front.
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]->showName, "B");
    // A success first, then a failure: still exactly one report.
    start();
    transport->reply(2, 200, storedReply(3));
    settle();
    transport->reply(3, 500, "");
    settle();
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(failures, 0);
    // Both fail: one failure report.
    start();
    transport->reply(4, 500, "");
    transport->reply(5, 503, "");
    settle();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 2);
}

TEST_F(UploadManagerTest, TokenErrorsEmptyEveryCachedToken) {
    const auto a = file("a.log", "alpha");
    std::optional<Error> error;
    (void)manager->requestUploadToken(UploadFileType::image);
    settle();
    manager->uploadFiles(
        {fileURLText(a)}, manager->token, false, [](const std::vector<std::string>&) {},
        [&](const Error& e) { error = e; });
    settle();
    // Checked first because the last expectation would prove nothing if these tokens had never
    // been cached. The image token comes from the direct request, the log token from the upload.
    ASSERT_TRUE(manager->imageUploadToken && manager->logUploadToken);
    // This upload went out with the log token, yet the refusal has to clear the image token as
    // well.
    transport->reply(0, 403, "Token Timeout");
    settle();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is("Dravin.DravinTaskError", 403));
    EXPECT_FALSE(manager->imageUploadToken || manager->logUploadToken || manager->videoUploadToken);
}

TEST_F(UploadManagerTest, ErrorCodePurposeUsesItsOwnTokenAndUploadAddress) {
    // The trailing comma is needed because this text is placed in front of another JSON member.
    uploadURLMember = R"("dv_upload_url":"https://other.example/up/",)";
    const auto a = file("a.log", "alpha");
    auto stored = manager->uploadLogFiles({std::make_shared<FeedbackLogFile>("A", fileURLText(a))}, manager->token,
                                          FeedbackUploadFilePurpose::errorCode);
    settle();
    EXPECT_EQ(service.countPath("/v1/dravin/fb_error_code/token/"), 1u);
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).url, "https://other.example/up/");
    EXPECT_TRUE(transport->request(0).headers["Authorization"].ends_with("E"));
    // An empty list is fulfilled at once, before the loop is settled, and starts no upload: the
    // transport count stays at 1.
    auto empty = manager->uploadLogFiles({}, manager->token, FeedbackUploadFilePurpose::normal);
    EXPECT_TRUE(empty.isFulfilled());
    EXPECT_EQ(transport->count(), 1u);
}

// Stands in for the window's file dialog. It calls back from inside beginOpenPanel, so the answer
// has to be set before chooseMedia is called; no value means the user cancelled.
class PickingWindow final : public FeedbackWindow {
public:
    std::optional<std::vector<std::filesystem::path>> answer;
    void beginOpenPanel(const OpenPanelOptions&,
                        std::function<void(std::optional<std::vector<std::filesystem::path>>)> done) override {
        done(answer);
    }
    void beginSavePanel(const SavePanelOptions&, std::function<void(std::optional<std::filesystem::path>)>) override {}
};

TEST_F(UploadManagerTest, PickedVideoOverTheLimitIsRefused) {
    PickingWindow window;
    // The clip has 11 bytes, one over the limit of 10. The upper-case extension must still count
    // as video, as the reported type shows.
    window.answer = std::vector<std::filesystem::path>{file("clip.MOV", std::string(11, 'v')), file("x.png", "p")};
    std::optional<std::string> refused;
    manager->chooseMedia(
        {"mov"}, true, manager->token, window, [](auto&&...) { FAIL(); }, [] { FAIL(); },
        [&](const Error& e, int index, bool last, FeedbackUploadMedia::MediaType type) {
            refused = e.description();
            EXPECT_EQ(index, 0);
            // Two files were picked, but the refusal of the first is already marked as the last
            // report.
            EXPECT_TRUE(last);
            EXPECT_EQ(type, FeedbackUploadMedia::MediaType::video);
        });
    settle();
    // An optional without a value never equals a string, so this also fails if the refusal was not
    // reported at all.
    EXPECT_EQ(refused, "File Size Invalid");
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_NE(service.requests.back().url.find("type=user_video"), std::string::npos);

    // Ten bytes is exactly the limit, and the limit itself is allowed.
    window.answer = std::vector<std::filesystem::path>{file("exact.mp4", std::string(10, 'v'))};
    std::optional<JsonValue::Object> described;
    manager->chooseMedia(
        {"mp4"}, false, manager->token, window,
        [&](const std::vector<std::shared_ptr<FeedbackUploadMedia>>& media, int index, bool last) {
            described = media.front()->dictionary();
            EXPECT_EQ(index, 0);
            EXPECT_TRUE(last);
        },
        [] { FAIL(); }, [](auto&&...) { FAIL(); });
    settle();
    ASSERT_EQ(transport->count(), 1u);
    // Unlike the log files sent with compression above, the video's bytes go out unchanged.
    EXPECT_EQ(transport->request(0).body, std::string(10, 'v'));
    transport->reply(0, 200, storedReply(9));
    settle();
    ASSERT_TRUE(described);
    EXPECT_EQ(*(*described)["type"].string(), "video");
    EXPECT_EQ(*(*described)["url"].string(), "https://files.example/9");

    window.answer.reset();
    bool cancelled = false;
    manager->chooseMedia(
        {"png"}, false, manager->token, window, [](auto&&...) {}, [&] { cancelled = true; }, [](auto&&...) {});
    // No settle comes before this check, so cancelling has to be reported within the chooseMedia
    // call.
    EXPECT_TRUE(cancelled);
}

TEST_F(UploadManagerTest, ANewPickHandsThePageOnlyItsOwnFile) {
    PickingWindow window;
    std::vector<std::string> handed;
    std::vector<std::string> failed;
    const auto pick = [&](const std::string& name) {
        window.answer = std::vector<std::filesystem::path>{file(name, "pixels")};
        manager->chooseMedia(
            {"png"}, false, manager->token, window,
            [&](const std::vector<std::shared_ptr<FeedbackUploadMedia>>& media, int index, bool last) {
                // One line of text holds name, address, index and last flag, so a single
                // comparison covers the whole report.
                handed.push_back(media.front()->localName + " " + media.front()->responseBody->url + " " +
                                 std::to_string(index) + (last ? " last" : ""));
            },
            [] {},
            [&](const Error& e, int, bool, FeedbackUploadMedia::MediaType) { failed.push_back(e.description()); });
        settle();
    };
    // The first picture's upload fails and waits to be retried; the user picks another one meanwhile.
    pick("first.png");
    ASSERT_EQ(transport->count(), 1u);
    // A transport error, not an HTTP answer: this kind leaves the upload waiting for another try,
    // and no failure reaches the page.
    transport->fail(0, Error("net", 7, "refused"));
    settle();
    pick("second.png");
    ASSERT_EQ(transport->count(), 2u);
    testLoop().advance(1);
    // One registered task is left, the second picture's, so the first one has been dropped by the
    // new pick.
    EXPECT_TRUE(testLoop().runUntil([&] { return dravin->sessionDelegate()->registeredCount() == 1; }));
    // Leaves time for a retry that might still be pending. The count staying at 2 shows that the
    // first picture is not sent again.
    testLoop().advance(5);
    settle();
    EXPECT_EQ(transport->count(), 2u);
    transport->reply(1, 200, storedReply(2));
    settle();
    EXPECT_EQ(handed, std::vector<std::string>{"second.png https://files.example/2 0 last"});
    EXPECT_TRUE(failed.empty());

    // A report that still comes for a task of an earlier batch reaches nobody.
    pick("third.png");
    auto stale = dravin->uploadData({'x'}, "https://files.example/up/", "t", std::nullopt, nullptr);
    stale->userData =
        std::make_shared<FeedbackUploadMedia>(folder.path() / "old.png", FeedbackUploadMedia::MediaType::image);
    stale->responseBody = *Dravin::DravinTaskResponseBody::decode(storedReply(7));
    // Both outcomes are handed straight to the manager, since success and failure each have to
    // recognise a task that is not in the current batch.
    manager->didUploadSuccess(*stale, *stale->responseBody, {});
    manager->didFailedWithError(*stale, Dravin::DravinTaskError::unknown(std::nullopt, 500));
    settle();
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_TRUE(failed.empty());
    // The entry left is the third picture's: the stale reports neither removed it nor added their
    // own.
    EXPECT_EQ(manager->fileTasks.size(), 1u);
}

TEST(GzipTest, CompressesToTheGzipFormat) {
    const std::string text(10000, 'z');
    auto packed = FeedbackUploadManager::gzipped(text);
    ASSERT_TRUE(packed);
    z_stream stream{};
    // 31 is the largest window, 15 bits, plus 16, which makes zlib accept the gzip wrapper and
    // nothing else. A plain zlib stream would fail here.
    ASSERT_EQ(inflateInit2(&stream, 31), Z_OK);
    // The 16 spare bytes leave room for output that is slightly too long, so it would show up as a
    // difference in the comparison.
    std::string out(text.size() + 16, '\0');
    stream.next_in = packed->data();
    stream.avail_in = static_cast<uInt>(packed->size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // Z_STREAM_END is returned after the gzip trailer has been read and its checksum and length
    // agree with the output.
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    EXPECT_EQ(out, text);
}

} // namespace
