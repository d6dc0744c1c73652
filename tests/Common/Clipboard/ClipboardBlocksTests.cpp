/*
 * Tests how clipboard content travels in numbered blocks, in both directions, against a scripted
 * session. An upload sends one block, waits for its confirm and then sends the next. A receive
 * asks for a format, learns the key and the number of blocks from the confirm, and joins the
 * blocks by id. The tests use the operation queue alone, or the whole manager where the pasteboard
 * matters. Time moves only when a test advances the loop, so the timeouts are exact and take no
 * real time.
 */
#include "Common/Clipboard/Model/ClipboardReceiveCopyModel.h"
#include "Common/Clipboard/Operation/ClipboardOperationQueue.h"
#include "tests/Common/Clipboard/ClipboardManagerFixture.h"

namespace {

using ::testing::ElementsAre;
namespace Type = PasteboardType;

// Collects what the operations report.
class Results final : public ClipboardOperationDelegate {
public:
    // Keeps each result in order of arrival, so that the tests can check both its content and that
    // an operation reports just once.
    void operationDidFinish(const ClipboardOperationTaskResult& result) override { reported.push_back(result); }
    void operationWriteFileStep(const ClipboardOperationTaskWriteFileResult&) override {}
    std::vector<ClipboardOperationTaskResult> reported;
};

// The members are public because the lambdas in the case table receive the fixture by reference
// and could not reach protected members that way.
class ClipboardUploadBlocksTest : public ::testing::Test {
public:
    void upload(size_t size, const std::string& key = "key") {
        auto task = std::make_shared<ClipboardOperationTaskData>();
        task->operationType = ClipboardOperationType::uploadCopy;
        task->dataAskBlockKey = key;
        std::string data(size, '\0');
        // Fills each block with its own number, counted from 1, so that a block's content shows
        // its position: byte 131071 holds 1 and byte 131072 holds 2.
        for (size_t i = 0; i < size; ++i)
            data[i] = char(i / ClipboardProtocol::kBlockSize + 1);
        task->macData = std::make_shared<const std::string>(std::move(data));
        task->macDataCount = ClipboardProtocol::blockCount(size);
        queue->addTask(task);
        // The operation starts on the loop, so the first block is offered during this drain.
        testLoop().drain();
    }
    std::vector<VexoPb_ClipboardDataBlock> blocks() const {
        std::vector<VexoPb_ClipboardDataBlock> found;
        for (const auto& request : session->clipRequests(VexoPb_ClipboardRequest::kDataBlock))
            found.push_back(request.data_block());
        return found;
    }
    void confirmLast(int err) {
        // With nothing sent, size() - 1 below would wrap around to a huge index. A failed
        // assertion leaves only this helper, not the calling test.
        ASSERT_FALSE(session->sent.empty());
        VexoPb_ClipboardResponse response;
        response.mutable_data_block_confirm()->set_err(vexo_pb::ClipboardError(err));
        EXPECT_TRUE(session->answer(session->sent.size() - 1, response));
        testLoop().drain();
    }

    std::shared_ptr<ClipboardTestSession> session = [] {
        auto s = std::make_shared<ClipboardTestSession>();
        s->setLevel(2);
        return s;
    }();
    std::shared_ptr<Results> results = std::make_shared<Results>();
    // Declared after the session and the results because its initializer uses both, and members
    // are initialized in the order of their declaration.
    std::unique_ptr<ClipboardOperationQueue> queue =
        std::make_unique<ClipboardOperationQueue>(ClipboardOperationType::uploadCopy, session, results);
};

TEST_F(ClipboardUploadBlocksTest, OneBlockAtATimeEachAfterTheConfirmOfTheOneBefore) {
    // One byte more than a block, so the second block holds a single byte.
    upload(131073);
    ASSERT_EQ(blocks().size(), 1u);
    EXPECT_EQ(blocks()[0].block_id(), 1);
    EXPECT_EQ(blocks()[0].block_key(), "key");
    EXPECT_EQ(blocks()[0].data(), std::string(131072, '\1'));
    // Time alone does not release the second block; only the confirm does.
    testLoop().advance(5);
    EXPECT_EQ(blocks().size(), 1u);

    confirmLast(vexo_pb::CB_SUCCEEDED);
    ASSERT_EQ(blocks().size(), 2u);
    EXPECT_EQ(blocks()[1].block_id(), 2);
    EXPECT_EQ(blocks()[1].data(), std::string(1, '\2'));
    // The confirm of the first block is no result yet: success is reported once, after the last
    // block is confirmed.
    EXPECT_TRUE(results->reported.empty());
    confirmLast(vexo_pb::CB_SUCCEEDED);
    ASSERT_EQ(results->reported.size(), 1u);
    EXPECT_EQ(results->reported[0].result, ClipboardOperationResult::success);
    EXPECT_EQ(queue->operationCount(), 0u);
}

TEST_F(ClipboardUploadBlocksTest, AFailedConfirmOnBlockThreeOfFiveEndsTheUploadOnce) {
    upload(5 * 131072);
    confirmLast(vexo_pb::CB_SUCCEEDED);
    confirmLast(vexo_pb::CB_SUCCEEDED);
    ASSERT_EQ(blocks().size(), 3u);
    confirmLast(vexo_pb::CB_FAILED);
    // Longer than the 30 s timeout: after the failure no further block is sent, and no timeout is
    // reported on top of it.
    testLoop().advance(60);
    EXPECT_EQ(blocks().size(), 3u);
    ASSERT_EQ(results->reported.size(), 1u);
    EXPECT_EQ(results->reported[0].result, ClipboardOperationResult::failed);
    ASSERT_TRUE(results->reported[0].error);
    EXPECT_TRUE(results->reported[0].error->is("multipleData", 100002));
}

TEST_F(ClipboardUploadBlocksTest, AnswersThatEndAnUpload) {
    struct Case {
        const char* name;
        std::function<void(ClipboardUploadBlocksTest&)> answer;
        int code;
    };
    const std::vector<Case> cases{
        {"an answer of another kind",
         [](ClipboardUploadBlocksTest& t) {
             VexoPb_ClipboardResponse other;
             // In protobuf, calling the mutable accessor is enough to select this kind of answer,
             // even though its content stays empty.
             other.mutable_format_list_response();
             t.session->answer(t.session->sent.size() - 1, other);
         },
         100001},
        {"no answer within 30 s", [](ClipboardUploadBlocksTest&) { testLoop().advance(30); }, 9998},
    };
    for (const auto& c : cases) {
        // The cases share one queue, so each also shows that the queue still works after the
        // failure before it.
        results->reported.clear();
        upload(10);
        c.answer(*this);
        testLoop().drain();
        ASSERT_EQ(results->reported.size(), 1u) << c.name;
        EXPECT_TRUE(results->reported[0].error->is("multipleData", c.code)) << c.name;
    }
}

TEST_F(ClipboardUploadBlocksTest, ARefusedBlockIsOfferedAgainEveryThreeHundredthsOfASecond) {
    // The first two sends are refused and the third succeeds: attempts at 0 s, 0.03 s and 0.06 s.
    session->sendResults = {22201, 22201};
    upload(10);
    EXPECT_EQ(session->refused.size(), 1u);
    // Stops just short of the interval: 0.029 s brings no new attempt, and the 0.001 s that
    // follows completes 0.03 s and brings one.
    testLoop().advance(0.029);
    EXPECT_EQ(session->refused.size(), 1u);
    testLoop().advance(0.001);
    EXPECT_EQ(session->refused.size(), 2u);
    EXPECT_TRUE(session->sent.empty());
    testLoop().advance(0.03);
    ASSERT_EQ(session->sent.size(), 1u);
    EXPECT_EQ(session->refused.size(), 2u);
    // Three requests of the same block, each a call of its own.
    EXPECT_EQ(session->sent[0].request.clip_request().data_block().block_id(), 1);
    // Each attempt carries a request id of its own, so an answer can be matched to the attempt
    // that was really sent.
    EXPECT_NE(session->sent[0].request.request_header().request_id(),
              session->refused[1].request.request_header().request_id());
    EXPECT_TRUE(results->reported.empty());
    confirmLast(vexo_pb::CB_SUCCEEDED);
    ASSERT_EQ(results->reported.size(), 1u);
    EXPECT_EQ(results->reported[0].result, ClipboardOperationResult::success);
}

TEST_F(ClipboardUploadBlocksTest, RefusalsStopAfterThirtySecondsAndWhenTheSessionGoes) {
    // More refusals than 30 s can use: at one attempt every 0.03 s that is about 1000, so the
    // script does not run out before the timeout.
    session->sendResults.assign(2000, 22201);
    upload(10);
    testLoop().advance(31);
    ASSERT_EQ(results->reported.size(), 1u);
    EXPECT_TRUE(results->reported[0].error->is("multipleData", 9998));
    const size_t attempts = session->refused.size();
    testLoop().advance(5);
    // The retries end with the report; no timer keeps offering the block.
    EXPECT_EQ(session->refused.size(), attempts);

    results->reported.clear();
    // Refused again, because unused refusals are left, so the upload is waiting for its next
    // attempt when the session goes.
    upload(10);
    // With the refusals gone, a session that was still alive would accept the next attempt. The
    // failure below can therefore come only from its absence.
    session->sendResults.clear();
    std::weak_ptr<ClipboardTestSession> gone = session;
    // Drops the last strong reference. The weak pointer shows that neither the queue nor the
    // waiting operation holds the session.
    session.reset();
    // The next attempt is where the missing session is noticed, and it is reported as 22203
    // instead of waiting for the timeout.
    testLoop().advance(0.03);
    ASSERT_EQ(results->reported.size(), 1u);
    EXPECT_TRUE(results->reported[0].error->is("multipleData", 22203));
    EXPECT_TRUE(gone.expired());
}

// --- receiving ---

class ClipboardReceiveTest : public ClipboardManagerFixture {
protected:
    // The ask the receive operation sent last, and the session's index of it.
    VexoPb_ClipboardFormatDataAsk lastAsk() const {
        return session->sent[lastSent(VexoPb_ClipboardRequest::kFormatDataAsk)]
            .request.clip_request()
            .format_data_ask();
    }
    void confirmAsk(int err, const std::string& key, int32_t count) {
        EXPECT_TRUE(session->answer(lastSent(VexoPb_ClipboardRequest::kFormatDataAsk), dataConfirm(err, key, count)));
        testLoop().drain();
    }
    // Returns the first data of this type found in any item. No value means the type was never
    // written, which differs from written but empty.
    std::optional<std::string> written(std::string_view type) const {
        for (const auto& entry : pasteboard->items()) {
            for (const auto& [itemType, data] : entry.representations) {
                if (itemType == type)
                    return data;
            }
        }
        return std::nullopt;
    }
};

TEST_F(ClipboardReceiveTest, AFormatListBecomesOneTaskPerRichFormatUnderOneAssociation) {
    ClipboardReceiveCopyModel model;
    google::protobuf::RepeatedPtrField<VexoPb_ClipboardFormat> formats;
    // Five formats are announced and three become tasks, in the order announced: Unicode text,
    // HTML and the bitmap. The file list and the rich text format are passed over.
    for (const auto& [id, name] : std::vector<std::pair<uint32_t, std::string>>{
             {13, ""}, {3434, "HTML Format"}, {8, ""}, {5656, "FileGroupDescriptorW"}, {49999, "Rich Text"}}) {
        auto* format = formats.Add();
        format->set_id(id);
        format->set_name(name);
    }
    const auto tasks = model.handleReceiveRichTextListRequest(formats);
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0]->associateId, tasks[1]->associateId);
    EXPECT_EQ(tasks[0]->associateId, tasks[2]->associateId);
    using Mac = ClipboardRichTextFormatMacSupportType;
    // One format from the peer can fill several pasteboard types: the Unicode text is written as
    // UTF-16 and as UTF-8.
    EXPECT_EQ(tasks[0]->macTypeList, std::vector({Mac::Utf16PlainText, Mac::Utf8PlainText}));
    EXPECT_EQ(tasks[1]->macTypeList, std::vector({Mac::Html}));
    EXPECT_EQ(tasks[2]->macTypeList, std::vector({Mac::Tiff}));
    // The three tasks count as one copy, which is what lets them be written together later.
    EXPECT_EQ(model.openCopies(), 1u);

    google::protobuf::RepeatedPtrField<VexoPb_ClipboardFormat> misnamed;
    misnamed.Add()->set_id(13);
    // The id 13 decides here, whatever the name says, so the task is still Unicode text.
    misnamed.Mutable(0)->set_name("HTML Format");
    const auto unicode = model.handleReceiveRichTextListRequest(misnamed);
    ASSERT_EQ(unicode.size(), 1u);
    EXPECT_EQ(unicode[0]->windowsType, ClipboardFormatKind::unicodeText);
}

TEST_F(ClipboardReceiveTest, BlocksInAnyOrderAreJoinedByIdAndWrittenAsOneItem) {
    session->setLevel(1);
    peerAnnounces({{13, ""}});
    ASSERT_EQ(session->answers.size(), 1u);
    EXPECT_TRUE(session->answers[0].has_format_list_response());
    EXPECT_EQ(lastAsk().format_id(), 13u);
    // At level 1 the tests let the confirm name the key; the blocks that follow must carry it.
    confirmAsk(vexo_pb::CB_SUCCEEDED, "K", 3);
    peerSendsBlock("K", 2, std::string("i\0", 2));
    peerSendsBlock("K", 1, std::string("h\0", 2));
    EXPECT_TRUE(pasteboard->items().empty());
    // The last block brings "!" and a two-byte terminator. The joined data has 8 bytes, of which
    // the 6 before the terminator are written.
    peerSendsBlock("K", 3, std::string("!\0\0\0", 4));
    ASSERT_EQ(pasteboard->items().size(), 1u);
    EXPECT_EQ(written(Type::utf16PlainText), std::string("h\0i\0!\0", 6));
    EXPECT_EQ(written(Type::utf8PlainText), "hi!");
    EXPECT_EQ(manager->receiveCopyModel().openCopies(), 0u);
    // Our own write: the next poll announces nothing.
    manager->checkForChangesInPasteboard();
    // The write changes the pasteboard too. If it were not recognized as the manager's own, the
    // peer's copy would be announced straight back to the peer.
    EXPECT_TRUE(session->clipRequests(VexoPb_ClipboardRequest::kFormatList).empty());
}

TEST_F(ClipboardReceiveTest, BlocksThatDoNotCount) {
    session->setLevel(2);
    peerAnnounces({{13, ""}});
    // At level 2 the key is already in the ask, and the confirm repeats it.
    const std::string key = lastAsk().block_key();
    confirmAsk(vexo_pb::CB_SUCCEEDED, key, 2);
    // A block with a foreign key is dropped and does not count towards the two expected.
    peerSendsBlock("someone-else", 1, std::string("x\0", 2));
    peerSendsBlock(key, 1, std::string("a\0", 2));
    // The same id again counts once. If it counted twice, the copy would be complete without block
    // 2.
    peerSendsBlock(key, 1, std::string("a\0", 2));
    EXPECT_TRUE(pasteboard->items().empty());
    peerSendsBlock(key, 2, std::string("b\0", 2));
    EXPECT_EQ(written(Type::utf8PlainText), "ab");
    // Late: the copy is written already.
    const int64_t count = pasteboard->changeCount();
    // A late block must neither alter the finished copy nor cause another write, so the change
    // count stays as it was.
    peerSendsBlock(key, 2, std::string("c\0", 2));
    EXPECT_EQ(pasteboard->changeCount(), count);
}

TEST_F(ClipboardReceiveTest, ACopyOfWhichOneFormatFailedIsWrittenWithTheRest) {
    session->setLevel(2);
    peerAnnounces({{13, ""}, {3434, "HTML Format"}});
    // Level 2 runs both receives at once.
    const auto asks = session->clipRequests(VexoPb_ClipboardRequest::kFormatDataAsk);
    ASSERT_EQ(asks.size(), 2u);
    size_t textAsk = 0;
    size_t htmlAsk = 0;
    // The order of the two asks is not assumed; each is found by its format id, and its index is
    // kept for the answer.
    for (size_t i = 0; i < session->sent.size(); ++i) {
        const auto& request = session->sent[i].request.clip_request();
        if (request.has_format_data_ask())
            (request.format_data_ask().format_id() == 13 ? textAsk : htmlAsk) = i;
    }
    const std::string key = session->sent[textAsk].request.clip_request().format_data_ask().block_key();
    // The failed format neither ends the copy nor causes a write. The copy waits for the text and
    // is then written without HTML.
    EXPECT_TRUE(session->answer(htmlAsk, dataConfirm(vexo_pb::CB_FAILED, "", 0)));
    EXPECT_TRUE(session->answer(textAsk, dataConfirm(vexo_pb::CB_SUCCEEDED, key, 1)));
    testLoop().drain();
    peerSendsBlock(key, 1, std::string("o\0\0\0", 4));
    ASSERT_EQ(pasteboard->items().size(), 1u);
    EXPECT_EQ(written(Type::utf8PlainText), "o");
    EXPECT_FALSE(written(Type::html));
    EXPECT_EQ(manager->receiveCopyModel().openCopies(), 0u);
}

TEST_F(ClipboardReceiveTest, HtmlThePeerSendsIsCutAtItsHtmlTagOrWrittenWhole) {
    session->setLevel(1);
    // The first value loses the header lines before its bare HTML tag. In the second the tag
    // carries an attribute, is not taken as the place to cut, and the header stays in the result.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Version:1.0\r\nStartHTML:0000000040\r\n<HTML><b>x</b></HTML>", "<HTML><b>x</b></HTML>"},
        {"Version:1.0\r\n<html lang=\"x\"><b>x</b></html>", "Version:1.0\r\n<html lang=\"x\"><b>x</b></html>"},
    };
    for (const auto& [value, expected] : cases) {
        // The id differs from the 3434 used above: HTML is recognized by its name, and the ask
        // returns the id the peer announced.
        peerAnnounces({{49161, "HTML Format"}});
        EXPECT_EQ(lastAsk().format_id(), 49161u);
        confirmAsk(vexo_pb::CB_SUCCEEDED, "K", 1);
        peerSendsBlock("K", 1, value);
        EXPECT_EQ(written(Type::html), expected);
    }
}

TEST_F(ClipboardReceiveTest, ABitmapThatCannotBeConvertedLeavesTiffUnwrittenAndTheTextStill) {
    session->setLevel(1);
    peerAnnounces({{8, ""}, {13, ""}});
    // A header of the larger kind: refused.
    std::string dib(40, '\0');
    dib[0] = char(108);
    // Level 1 receives one format at a time. This confirm answers the bitmap's ask, and the ask
    // for the text has followed by the time the next confirm is given.
    confirmAsk(vexo_pb::CB_SUCCEEDED, "K", 1);
    peerSendsBlock("K", 1, dib + std::string(4, '\1'));
    confirmAsk(vexo_pb::CB_SUCCEEDED, "T", 1);
    peerSendsBlock("T", 1, std::string("z\0\0\0", 4));
    // Waits for the write instead of checking at once, since it may come after the drain that
    // delivered the last block.
    ASSERT_TRUE(testLoop().runUntil([&] { return !pasteboard->items().empty(); }));
    EXPECT_EQ(written(Type::utf8PlainText), "z");
    EXPECT_FALSE(written(Type::tiff));
}

// What the user copied before never stands in for the peer's copy; a copy of which nothing arrived leaves the
// pasteboard as it was (the device loopback tests hold that).
TEST_F(ClipboardReceiveTest, ACopyOfWhichNothingCouldBeTakenLeavesThePasteboardEmptyAndIsNotEchoed) {
    session->setLevel(1);
    pasteboard->copy({item({{Type::utf8PlainText, "copied before"}})});
    // Lets the manager announce the user's own copy first. The count is read and the sent requests
    // are cleared only after that, so what follows belongs to the peer's copy.
    manager->checkForChangesInPasteboard();
    testLoop().drain();
    const int64_t before = pasteboard->changeCount();
    session->sent.clear();
    // A bitmap whose header is of the larger kind: nothing to write of it.
    std::string dib(40, '\0');
    dib[0] = char(108);
    peerAnnounces({{8, ""}});
    confirmAsk(vexo_pb::CB_SUCCEEDED, "K", 1);
    peerSendsBlock("K", 1, dib + std::string(4, '\1'));
    // Emptying the pasteboard counts as a change, and it is the only sign that the copy has ended.
    ASSERT_TRUE(testLoop().runUntil([&] { return pasteboard->changeCount() != before; }));
    EXPECT_TRUE(pasteboard->items().empty());
    EXPECT_EQ(manager->receiveCopyModel().openCopies(), 0u);
    manager->checkForChangesInPasteboard();
    testLoop().drain();
    // The emptying is the manager's own change as well, so the poll does not announce it.
    EXPECT_TRUE(session->clipRequests(VexoPb_ClipboardRequest::kFormatList).empty());
}

TEST_F(ClipboardReceiveTest, AListWhileTheWindowIsNotKeyIsNeitherAnsweredNorActedOn) {
    session->setLevel(2);
    // The user is working in another window, so the list is ignored as a whole: no answer, no ask
    // and no copy left open.
    session->windowKey = false;
    peerAnnounces({{13, ""}});
    EXPECT_TRUE(session->answers.empty());
    EXPECT_TRUE(session->sent.empty());
    EXPECT_EQ(manager->receiveCopyModel().openCopies(), 0u);

    session->windowKey = true;
    // With the window key again, a list without formats is answered but gives nothing to ask for.
    peerAnnounces({});
    EXPECT_EQ(session->answers.size(), 1u);
    EXPECT_TRUE(session->sent.empty());
}

// One receive operation at a time, its result as the operation reports it.
class ClipboardReceiveOperationTest : public ::testing::Test {
public:
    void SetUp() override { session->setLevel(1); }

    // Announces one format without a name, so the id alone decides the task, and drains the loop
    // so that the ask is sent on return.
    void receive(uint32_t formatId = 13) {
        google::protobuf::RepeatedPtrField<VexoPb_ClipboardFormat> formats;
        formats.Add()->set_id(formatId);
        for (const auto& task : model.handleReceiveRichTextListRequest(formats))
            queue->addTask(task);
        testLoop().drain();
    }
    // Answers the request sent last, so it must follow a receive directly. The key and the count
    // are free, which lets a case announce blocks that never come.
    void confirm(int err, const std::string& key, int32_t count) {
        VexoPb_ClipboardResponse response;
        auto* confirm = response.mutable_format_data_confirm();
        confirm->set_err(vexo_pb::ClipboardError(err));
        confirm->set_block_key(key);
        confirm->set_block_count(count);
        EXPECT_TRUE(session->answer(session->sent.size() - 1, response));
        testLoop().drain();
    }
    void block(int32_t id, const std::string& data, const std::string& key = "K") {
        VexoPb_ClipboardDataBlock dataBlock;
        dataBlock.set_block_key(key);
        dataBlock.set_block_id(id);
        dataBlock.set_data(data);
        // Hands the block straight to the queue, as no manager stands between the session and the
        // operation here.
        queue->dispatchDataBlock(dataBlock);
        testLoop().drain();
    }

    std::shared_ptr<ClipboardTestSession> session = std::make_shared<ClipboardTestSession>();
    std::shared_ptr<Results> results = std::make_shared<Results>();
    ClipboardReceiveCopyModel model;
    std::unique_ptr<ClipboardOperationQueue> queue =
        std::make_unique<ClipboardOperationQueue>(ClipboardOperationType::receiveCopy, session, results);
};

TEST_F(ClipboardReceiveOperationTest, HowAReceiveEnds) {
    // A case with data expects success with exactly those bytes; one without expects a failure
    // with this domain and code.
    struct Case {
        const char* name;
        std::function<void(ClipboardReceiveOperationTest&)> run;
        std::optional<std::string> data;
        std::string domain;
        int code = 0;
    };
    using T = ClipboardReceiveOperationTest;
    // The domain tells the stage that failed: dataAsk up to and including the confirm,
    // receiveDataBlock after it. A count of 0 succeeds with empty data without waiting for a
    // block, and a count of 2049 is refused on the confirm itself.
    const std::vector<Case> cases{
        {"blocks 2, 1, 3",
         [](T& t) {
             t.confirm(vexo_pb::CB_SUCCEEDED, "K", 3);
             t.block(2, "b");
             t.block(1, "a");
             t.block(3, "c");
         },
         "abc"},
        {"all blocks before the confirm",
         [](T& t) {
             // The blocks arrive before the operation knows its key or count. They are kept, and
             // the confirm completes the format at once.
             t.block(1, "a");
             t.block(2, "b");
             t.confirm(vexo_pb::CB_SUCCEEDED, "K", 2);
         },
         "ab"},
        {"a repeated id counts once",
         [](T& t) {
             t.confirm(vexo_pb::CB_SUCCEEDED, "K", 2);
             t.block(2, "b");
             t.block(2, "b");
             t.block(1, "a");
         },
         "ab"},
        {"a count of 0", [](T& t) { t.confirm(vexo_pb::CB_SUCCEEDED, "K", 0); }, ""},
        {"id 4 of 3",
         [](T& t) {
             t.confirm(vexo_pb::CB_SUCCEEDED, "K", 3);
             // An id above the announced count ends the receive immediately instead of being
             // ignored like a foreign key.
             t.block(4, "d");
         },
         std::nullopt, "receiveDataBlock", 100003},
        {"a failed confirm", [](T& t) { t.confirm(vexo_pb::CB_FAILED, "", 0); }, std::nullopt, "dataAsk", 100002},
        {"an answer of another kind",
         [](T& t) {
             VexoPb_ClipboardResponse other;
             other.mutable_data_block_confirm();
             t.session->answer(t.session->sent.size() - 1, other);
             testLoop().drain();
         },
         std::nullopt, "dataAsk", 100001},
        {"more than 2048 blocks", [](T& t) { t.confirm(vexo_pb::CB_SUCCEEDED, "K", 2049); }, std::nullopt, "dataAsk",
         100004},
        {"no confirm within 30 s", [](T&) { testLoop().advance(30); }, std::nullopt, "dataAsk", 9998},
        {"no block for 30 s",
         [](T& t) {
             t.confirm(vexo_pb::CB_SUCCEEDED, "K", 2);
             // The 30 s run from the last block, not from the confirm: 29 s, a block and 29 s more
             // is still in time, and one further second is too much.
             testLoop().advance(29);
             t.block(1, "a");
             testLoop().advance(29);
             EXPECT_TRUE(t.results->reported.empty());
             testLoop().advance(1);
         },
         std::nullopt, "receiveDataBlock", 100004},
        {"a refused ask",
         [](T& t) {
             t.results->reported.clear();
             // The refusal has to be in place before the ask is sent, so this case starts its own
             // receive and the loop below skips the usual one.
             t.session->sendResults = {22201};
             t.receive();
         },
         std::nullopt, "dataAsk", 22201},
    };
    for (const auto& c : cases) {
        results->reported.clear();
        if (std::string(c.name) != "a refused ask")
            receive();
        c.run(*this);
        // Checked before the first result is read. It also stops the test at a case that reported
        // nothing or reported twice.
        ASSERT_EQ(results->reported.size(), 1u) << c.name;
        const auto& result = results->reported[0];
        if (c.data) {
            EXPECT_EQ(result.result, ClipboardOperationResult::successWithData) << c.name;
            ASSERT_TRUE(result.resultData) << c.name;
            EXPECT_EQ(*result.resultData, *c.data) << c.name;
        } else {
            EXPECT_EQ(result.result, ClipboardOperationResult::failed) << c.name;
            ASSERT_TRUE(result.error) << c.name;
            EXPECT_TRUE(result.error->is(c.domain, c.code))
                << c.name << " " << result.error->domain() << " " << result.error->code();
        }
        EXPECT_EQ(queue->operationCount(), 0u) << c.name;
        // Nothing that comes later is reported again.
        block(1, "late");
        // Passes the limit of 30 s, so a timer left running by the finished operation would show
        // up as a second result.
        testLoop().advance(31);
        EXPECT_EQ(results->reported.size(), 1u) << c.name;
    }
}

// An empty key is still the confirm's: the blocks it announced complete the format, before or after it came.
TEST_F(ClipboardReceiveOperationTest, AtLevelOneAnEmptyConfirmKeyCompletesWithItsBlocks) {
    // Runs both orders, because early blocks have to be matched to a key that is known only when
    // the confirm arrives.
    for (const bool blocksFirst : {false, true}) {
        results->reported.clear();
        receive();
        if (blocksFirst) {
            // Sent in the order 2, 1, so the joined "ab" also shows that blocks kept before the
            // confirm are sorted by id.
            block(2, "b", "");
            block(1, "a", "");
            // Both blocks are there, but without the confirm their number is unknown, so nothing
            // can be complete yet.
            EXPECT_TRUE(results->reported.empty());
        }
        confirm(vexo_pb::CB_SUCCEEDED, "", 2);
        if (!blocksFirst) {
            block(1, "a", "");
            block(2, "b", "");
        }
        ASSERT_EQ(results->reported.size(), 1u) << blocksFirst;
        EXPECT_EQ(results->reported[0].result, ClipboardOperationResult::successWithData) << blocksFirst;
        ASSERT_TRUE(results->reported[0].resultData);
        EXPECT_EQ(*results->reported[0].resultData, "ab") << blocksFirst;
        testLoop().advance(31);
        EXPECT_EQ(results->reported.size(), 1u) << blocksFirst;
    }
}

} // namespace
