#include "Common/Clipboard/Model/ClipboardUploadCopyModel.h"
#include "Platform/DispatchQueue.h"
#include "Platform/TiffCodec.h"
#include "tests/Common/Clipboard/ClipboardManagerFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Mac = ClipboardRichTextFormatMacSupportType;
namespace Type = PasteboardType;

class ClipboardOfferTest : public ClipboardManagerFixture {};

TEST_F(ClipboardOfferTest, WhatACopyIsOfferedAs) {
    struct Case {
        const char* name;
        std::vector<PasteboardItem> items;
        std::vector<std::pair<uint32_t, std::string>> expected;
    };
    const std::vector<Case> cases{
        {"utf8 and utf16 in one item", {item({{Type::utf8PlainText, "a"}, {Type::utf16PlainText, "a\0"}})}, {{13, ""}}},
        {"two tiff items", {item({{Type::tiff, "I"}}), item({{Type::tiff, "I"}})}, {{8, ""}}},
        {"html, text and plain text",
         {item({{Type::html, "<b>"}, {Type::utf8PlainText, "b"}, {Type::plainText, "b"}})},
         {{3434, "HTML Format"}, {13, ""}, {1, ""}}},
        {"a file",
         {item({{Type::fileUrl, "file:///tmp/a"}})},
         {{5656, "FileGroupDescriptorW"}, {7878, "FileContents"}}},
    };
    session->setLevel(2);
    for (const auto& c : cases) {
        session->sent.clear();
        pasteboard->copy(c.items);
        manager->checkForChangesInPasteboard();
        EXPECT_EQ(announced(), c.expected) << c.name;
        ASSERT_EQ(session->sent.size(), 1u) << c.name;
        EXPECT_EQ(session->sent[0].channel, SentProtoBufMessageChannel::text);
    }
}

TEST_F(ClipboardOfferTest, RichTextAndPngAloneAreNeverOfferedYetDrawATaskId) {
    session->setLevel(2);
    pasteboard->copy({item({{Type::rtf, "{\\rtf1}"}, {Type::png, "PNG"}})});
    manager->checkForChangesInPasteboard();
    EXPECT_TRUE(session->sent.empty());
    EXPECT_EQ(manager->uploadCopyModel().clipboardIndexSet().size(), 1u);
}

TEST_F(ClipboardOfferTest, TheMacTypesThatAnswerAnAsk) {
    using Types = std::optional<std::vector<Mac>>;
    EXPECT_EQ(ClipboardUploadCopyModel::handleReceiveRichTextFormatFormatDataAskToMacType(3434), Types({Mac::Html}));
    EXPECT_EQ(ClipboardUploadCopyModel::handleReceiveRichTextFormatFormatDataAskToMacType(13),
              Types({Mac::Utf16PlainText, Mac::Utf8PlainText}));
    EXPECT_EQ(ClipboardUploadCopyModel::handleReceiveRichTextFormatFormatDataAskToMacType(8), Types({Mac::Tiff}));
    EXPECT_EQ(ClipboardUploadCopyModel::handleReceiveRichTextFormatFormatDataAskToMacType(1), Types({Mac::PlainText}));
    for (uint32_t id : {5656u, 7878u, 0u, 49161u})
        EXPECT_EQ(ClipboardUploadCopyModel::handleReceiveRichTextFormatFormatDataAskToMacType(id), std::nullopt) << id;
}

TEST_F(ClipboardOfferTest, AnAskThatCannotBeServedFailsWithTheKeyOnlyAtLevelTwo) {
    for (int level : {1, 2}) {
        session->setLevel(level);
        session->answers.clear();
        pasteboard->copy({item({{Type::utf8PlainText, "hi"}})});
        manager->checkForChangesInPasteboard();
        for (uint32_t id : {5656u, 7878u, 0u, 8u}) {
            peerAsks(id, "their-key");
            ASSERT_FALSE(session->answers.empty());
            const auto& confirm = session->answers.back().format_data_confirm();
            EXPECT_EQ(confirm.err(), vexo_pb::CB_FAILED) << id;
            EXPECT_EQ(confirm.block_count(), 0) << id;
            EXPECT_EQ(confirm.block_key(), level == 2 ? "their-key" : "") << id;
        }
    }
}

TEST_F(ClipboardOfferTest, AnAskIsServedOnlyWhileThePasteboardHoldsTheOffer) {
    session->setLevel(2);
    pasteboard->copy({item({{Type::utf8PlainText, "hi"}})});
    manager->checkForChangesInPasteboard();
    peerAsks(13, "k1");
    ASSERT_EQ(session->answers.size(), 1u);
    EXPECT_EQ(session->answers[0].format_data_confirm().err(), vexo_pb::CB_SUCCEEDED);
    EXPECT_EQ(session->answers[0].format_data_confirm().block_key(), "k1");

    // Copied again but not yet polled: the offer is gone with the content it described.
    pasteboard->copy({item({{Type::utf8PlainText, "other"}})});
    peerAsks(13, "k2");
    ASSERT_EQ(session->answers.size(), 2u);
    EXPECT_EQ(session->answers[1].format_data_confirm().err(), vexo_pb::CB_FAILED);
}

TEST_F(ClipboardOfferTest, DataUnderBothTextTypesIsAnsweredOnceFromUtf16) {
    session->setLevel(1);
    pasteboard->copy({item({{Type::utf8PlainText, "hi"}, {Type::utf16PlainText, std::string("h\0i\0", 4)}})});
    manager->checkForChangesInPasteboard();
    testLoop().manualClock().setWallStart(1700000000.75);
    peerAsks(13, "ignored");
    ASSERT_EQ(session->answers.size(), 1u);
    const auto& confirm = session->answers[0].format_data_confirm();
    EXPECT_EQ(confirm.err(), vexo_pb::CB_SUCCEEDED);
    EXPECT_EQ(confirm.block_count(), 1);
    // Level 1: a key of our own, "<task>_13_<seconds>".
    EXPECT_THAT(confirm.block_key(), ::testing::EndsWith("_13_1700000000"));
    const auto blocks = session->clipRequests(VexoPb_ClipboardRequest::kDataBlock);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data_block().data(), std::string("h\0i\0\0\0", 6));
    EXPECT_EQ(blocks[0].data_block().block_key(), confirm.block_key());
}

// An owner that gave up answers with nothing or with no bytes: the ask fails, and the device's clipboard is not
// emptied by a confirmed copy of nothing.
TEST_F(ClipboardOfferTest, AnAskWhoseDataIsEmptyOrGoneFailsAndSendsNoBlock) {
    struct Case {
        const char* name;
        std::string_view type;
        uint32_t formatId;
    };
    const std::vector<Case> cases{{"utf-8 text", Type::utf8PlainText, 13},
                                  {"utf-16 text", Type::utf16PlainText, 13},
                                  {"html", Type::html, 3434},
                                  {"picture", Type::tiff, 8}};
    session->setLevel(2);
    for (const auto& c : cases) {
        session->answers.clear();
        session->sent.clear();
        pasteboard->copy({item({{c.type, ""}})});
        manager->checkForChangesInPasteboard();
        ASSERT_FALSE(announced().empty()) << c.name;
        peerAsks(c.formatId, "k");
        ASSERT_EQ(session->answers.size(), 1u) << c.name;
        const auto& confirm = session->answers[0].format_data_confirm();
        EXPECT_EQ(confirm.err(), vexo_pb::CB_FAILED) << c.name;
        EXPECT_EQ(confirm.block_count(), 0) << c.name;
        testLoop().advance(1);
        EXPECT_TRUE(session->clipRequests(VexoPb_ClipboardRequest::kDataBlock).empty()) << c.name;
        EXPECT_EQ(session->picturesTooLarge, 0) << c.name;
    }
}

// A picture too large to be read here fails the ask as one that is gone does, and the user hears why the device got
// nothing.
TEST_F(ClipboardOfferTest, APictureTooLargeToReadFailsTheAskAndTellsTheUser) {
    session->setLevel(2);
    pasteboard->setTooLarge(Type::tiff);
    pasteboard->copy({item({{Type::tiff, "a huge picture"}})});
    manager->checkForChangesInPasteboard();
    ASSERT_FALSE(announced().empty());
    peerAsks(8, "k");
    ASSERT_EQ(session->answers.size(), 1u);
    EXPECT_EQ(session->answers[0].format_data_confirm().err(), vexo_pb::CB_FAILED);
    EXPECT_EQ(session->picturesTooLarge, 1);
}

TEST_F(ClipboardOfferTest, BlockKeysAndBlockCounts) {
    testLoop().manualClock().setWallStart(1700000000.75);
    EXPECT_EQ(ClipboardUploadCopyModel::makeBlockKey(42, 13), "42_13_1700000000");

    ClipboardUploadCopyModel model;
    VexoPb_ClipboardFormatDataAsk ask;
    ask.set_format_id(13);
    ask.set_block_key("");
    const std::vector<std::pair<size_t, int64_t>> sizes{{1, 1}, {131072, 1}, {131073, 2}};
    model.version = ClipboardSupportFlag::SupportFile;
    for (const auto& [size, count] : sizes) {
        auto task = model.handleSendRichTextDataConfirm(ask, Mac::Utf16PlainText,
                                                        std::make_shared<const std::string>(size, 'x'));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->macDataCount, count) << size;
        EXPECT_EQ(task->dataAskBlockKey, "") << "level 2 keeps the ask's key, even an empty one";
    }
    EXPECT_FALSE(model.handleSendRichTextDataConfirm(ask, Mac::Html, std::make_shared<const std::string>()));
}

} // namespace

namespace {

// The device asks for a picture copied here: reading it (a PNG re-encoded as TIFF) and converting it happen on a
// worker, and the main queue runs other work meanwhile.
TEST_F(ClipboardOfferTest, APictureAskIsAnsweredFromAWorkerWhileTheMainQueueRunsOn) {
    session->setLevel(2);
    BitmapImage picture;
    picture.width = 2;
    picture.height = 1;
    picture.samplesPerPixel = 3;
    picture.bytesPerRow = 6;
    picture.pixels = std::string("\x01\x02\x03\x04\x05\x06", 6);
    pasteboard->copy({item({{Type::tiff, *TiffCodec::encode(picture)}})});
    manager->checkForChangesInPasteboard();
    testLoop().drain();

    pasteboard->holdReadings(true);
    VexoPb_ClipboardRequest request;
    request.mutable_format_data_ask()->set_format_id(8);
    request.mutable_format_data_ask()->set_block_key("pic");
    manager->dispatchClipRequest(request);
    ASSERT_TRUE(testLoop().runUntil([&] { return pasteboard->heldReadings() == 1; }))
        << "the picture was read on the main thread";
    bool ran = false;
    DispatchQueue::main().async([&] { ran = true; });
    testLoop().drain();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(session->answers.empty());

    pasteboard->holdReadings(false);
    ASSERT_TRUE(testLoop().runUntil([&] { return !session->answers.empty(); }));
    const auto& confirm = session->answers.front().format_data_confirm();
    EXPECT_EQ(confirm.err(), vexo_pb::CB_SUCCEEDED);
    EXPECT_EQ(confirm.block_key(), "pic");
    EXPECT_EQ(confirm.block_count(), 1);
}

} // namespace
