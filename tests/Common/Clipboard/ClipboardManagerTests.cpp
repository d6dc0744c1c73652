#include "tests/Common/Clipboard/ClipboardManagerFixture.h"

namespace {

namespace Type = PasteboardType;

class ClipboardChangeTest : public ClipboardManagerFixture {
protected:
    size_t lists() const { return session->clipRequests(VexoPb_ClipboardRequest::kFormatList).size(); }
};

TEST_F(ClipboardChangeTest, TwoChangesBetweenPollsAreOfferedOnceAndAQuietPollReadsNothing) {
    session->setLevel(2);
    pasteboard->copy({item({{Type::utf8PlainText, "one"}})});
    pasteboard->copy({item({{Type::utf8PlainText, "two"}})});
    manager->checkForChangesInPasteboard();
    EXPECT_EQ(lists(), 1u);
    const size_t reads = pasteboard->reads();
    for (int poll = 0; poll < 5; ++poll)
        manager->checkForChangesInPasteboard();
    EXPECT_EQ(lists(), 1u);
    EXPECT_EQ(pasteboard->reads(), reads);
}

TEST_F(ClipboardChangeTest, OurOwnWritesAndPastePlaceholdersAreNotOffered) {
    session->setLevel(0);
    manager->receiveRawText("from the peer");
    EXPECT_EQ(pasteboard->items().size(), 1u);
    manager->checkForChangesInPasteboard();
    EXPECT_TRUE(session->texts.empty());

    session->setLevel(2);
    pasteboard->copy({item({{Type::fileUrl, "file:///home/u/.dorvane_dev-w_1_2"}})});
    manager->checkForChangesInPasteboard();
    EXPECT_EQ(lists(), 0u);

    // A change after our own write is the user's again.
    pasteboard->copy({item({{Type::utf8PlainText, "mine"}})});
    manager->checkForChangesInPasteboard();
    EXPECT_EQ(lists(), 1u);
}

TEST_F(ClipboardChangeTest, WhatWasThereBeforeTheManagerIsOfferedOnlyWhenThePeerConnects) {
    auto early = std::make_shared<FakePasteboard>();
    early->copy({item({{Type::utf8PlainText, "earlier"}})});
    manager = ClipboardManager::make(early);
    manager->setManagerDelegate(session);
    session->setLevel(1);
    manager->setTimer(manager->makePollTimer());
    testLoop().advance(1);
    EXPECT_EQ(lists(), 0u);

    // As the session model does 0.5 s after the peer came up.
    DispatchQueue::main().asyncAfter(0.5, [this] { manager->sendCurrentClipboard(); });
    testLoop().advance(0.5);
    EXPECT_EQ(lists(), 1u);
    testLoop().advance(1);
    EXPECT_EQ(lists(), 1u);

    // The poll timer sees the next copy within 0.2 s.
    early->copy({item({{Type::html, "<i>"}})});
    testLoop().advance(0.2);
    EXPECT_EQ(lists(), 2u);
    manager->setTimer(nullptr);
    early->copy({item({{Type::html, "<u>"}})});
    testLoop().advance(1);
    EXPECT_EQ(lists(), 2u);
}

TEST_F(ClipboardChangeTest, APeerWithoutTheClipboardProtocolGetsPlainText) {
    // Before the echo answer, and at level 0: the change goes as raw text, never as a list.
    for (bool echoed : {false, true}) {
        if (echoed)
            session->setLevel(0);
        session->texts.clear();
        pasteboard->copy({item({{Type::utf8PlainText, "hi"}})});
        manager->checkForChangesInPasteboard();
        // Read on a worker: a large text takes its time.
        EXPECT_TRUE(testLoop().runUntil([&] { return !session->texts.empty(); }));
        EXPECT_THAT(session->texts, ::testing::ElementsAre("hi"));
        EXPECT_EQ(lists(), 0u);
    }
    // Only text: an image alone sends nothing.
    pasteboard->copy({item({{Type::tiff, "II*"}})});
    manager->checkForChangesInPasteboard();
    EXPECT_EQ(session->texts.size(), 1u);
}

TEST_F(ClipboardChangeTest, RawTextFromThePeerIsWrittenOnlyWhenItMayBe) {
    struct Case {
        const char* name;
        std::optional<int32_t> level;
        bool key;
        std::optional<std::string> deviceId;
        bool written;
    };
    const std::vector<Case> cases{
        {"level 0, key, device", 0, true, "d", true},      {"before the echo", std::nullopt, true, "d", true},
        {"window not key", 0, false, "d", false},          {"no device id", 0, true, std::nullopt, false},
        {"level 1 ignores raw text", 1, true, "d", false},
    };
    for (const auto& c : cases) {
        session = std::make_shared<ClipboardTestSession>();
        pasteboard = std::make_shared<FakePasteboard>();
        manager = ClipboardManager::make(pasteboard);
        manager->setManagerDelegate(session);
        if (c.level)
            session->setLevel(*c.level);
        session->windowKey = c.key;
        session->deviceId = c.deviceId;
        manager->receiveRawText("hello");
        EXPECT_EQ(pasteboard->string() == std::optional<std::string>("hello"), c.written) << c.name;
    }
}

class ClipboardQueueTest : public ClipboardManagerFixture {
protected:
    size_t asks() const { return session->clipRequests(VexoPb_ClipboardRequest::kFormatDataAsk).size(); }
};

TEST_F(ClipboardQueueTest, AtLevelOneFormatsAreReceivedOneAfterTheOther) {
    session->setLevel(1);
    peerAnnounces({{13, ""}, {3434, "HTML Format"}});
    EXPECT_EQ(asks(), 1u);
    EXPECT_EQ(manager->receiveCopyOperationQueue().maxConcurrentOperationCount(), 1);
    EXPECT_TRUE(
        session->answer(lastSent(VexoPb_ClipboardRequest::kFormatDataAsk), dataConfirm(vexo_pb::CB_SUCCEEDED, "K", 0)));
    testLoop().drain();
    EXPECT_EQ(asks(), 2u);
}

TEST_F(ClipboardQueueTest, AtLevelTwoFiveRunAtOnceAndTheSixthWhenOneEnds) {
    session->setLevel(2);
    peerAnnounces({{13, ""}, {3434, "HTML Format"}, {8, ""}, {1, ""}});
    peerAnnounces({{13, ""}, {3434, "HTML Format"}});
    EXPECT_EQ(asks(), 5u);
    EXPECT_EQ(manager->receiveCopyOperationQueue().executingCount(), 5u);
    EXPECT_EQ(manager->receiveCopyOperationQueue().operationCount(), 6u);
    const auto first = session->sent[0].request.clip_request().format_data_ask();
    EXPECT_TRUE(session->answer(0, dataConfirm(vexo_pb::CB_SUCCEEDED, first.block_key(), 0)));
    testLoop().drain();
    EXPECT_EQ(asks(), 6u);
}

TEST_F(ClipboardQueueTest, AQueueMadeBeforeTheEchoKeepsOneAtATime) {
    auto queue = std::make_unique<ClipboardOperationQueue>(ClipboardOperationType::receiveCopy, session, manager);
    session->setLevel(2);
    EXPECT_EQ(queue->maxConcurrentOperationCount(), 1);
    EXPECT_EQ(manager->receiveCopyOperationQueue().maxConcurrentOperationCount(), 5);
}

} // namespace
