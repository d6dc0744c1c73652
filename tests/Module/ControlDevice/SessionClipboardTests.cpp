// The session's side of the clipboard: when the pasteboard is first offered, and which peer level its calls need.

#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Platform/fake/FakePasteboard.h"
#include "tests/Module/ControlDevice/ControlSessionFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SessionClipboardTest : public ControlSessionTest {
protected:
    void SetUp() override {
        ControlSessionTest::SetUp();
        Pasteboard::setGeneral(pasteboard);
        pasteboard->copy({PasteboardItem{{{std::string(PasteboardType::utf8PlainText), "early"}}}});
    }
    void TearDown() override {
        ControlSessionTest::TearDown();
        Pasteboard::setGeneral(nullptr);
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
};

// Before the echo answer the peer counts as one without the clipboard protocol: the offer is raw text.
class SessionClipboardOfferTest : public SessionClipboardTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SessionClipboardOfferTest, ThePasteboardIsOfferedHalfASecondAfterThePeerComesUpOnlyBeforeTheFirstFrame) {
    const bool beforeFirstFrame = GetParam();
    makeManager();
    model().isFirstDisplay = beforeFirstFrame;
    connect();
    testLoop().advance(0.4);
    EXPECT_THAT(events->rawTextSent, IsEmpty());
    testLoop().advance(0.1);
    if (beforeFirstFrame) {
        // The text is read on a worker: it goes a moment later.
        EXPECT_TRUE(testLoop().runUntil([&] { return !events->rawTextSent.empty(); }));
        EXPECT_THAT(events->rawTextSent, ElementsAre("early"));
    } else
        EXPECT_THAT(events->rawTextSent, IsEmpty());
    testLoop().advance(5);
    EXPECT_EQ(events->rawTextSent.size(), beforeFirstFrame ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(FirstFrame, SessionClipboardOfferTest, ::testing::Bool());

// The clipboard calls are answered by peers of clipboard level 1 or more, whatever their file-transfer level.
TEST_F(SessionClipboardTest, ClipboardCallsNeedTheClipboardLevel) {
    struct Case {
        int32_t clipboard;
        int32_t fileTransfer;
        bool refusedAtOnce;
    };
    const std::vector<Case> cases{{0, 0, true}, {0, 1, true}, {1, 0, false}, {2, 1, false}};
    makeManager();
    connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clipboard) + "/" + std::to_string(c.fileTransfer));
        VexoPb_FeatureFlag flag;
        flag.set_ff_clipboard(c.clipboard);
        flag.set_ff_file_transfer_ftp(c.fileTransfer);
        model().pbRpcManager().channelDidReady(flag);
        VexoPb_RpcRequest request;
        request.mutable_clip_request()->mutable_format_list();
        const auto call = model().sendClipboardRpc(request, SentProtoBufMessageChannel::text, nullptr);
        settle();
        EXPECT_EQ(!call.isPending(), c.refusedAtOnce);
    }
}

} // namespace
