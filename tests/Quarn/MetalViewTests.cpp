#include "Quarn/MetalView.h"
#include "tests/Quarn/LoopbackFixture.h"

#include <QApplication>
#include <chrono>

namespace {

class MetalViewTest : public LoopbackFixture {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "metal_view_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    void SetUp() override {
        LoopbackFixture::SetUp();
        device = createDevice("desk");
        ASSERT_EQ(controlled().addMediaTrack(device, QuarnTrackVideo, 0), QuarnSuccess);
        handle = connectController("desk", device, &peer);
    }

    // Render flag 1 fits the picture into the view; 0 draws it at its own size.
    void startRender(MetalView& view, uint32_t flag) {
        const VideoRenderConfig config{static_cast<void*>(&view), 0, flag};
        ASSERT_EQ(controller().startVideoRender(handle, &config), QuarnSuccess);
    }
    // Rows of one colour each, top row first.
    void publish(uint32_t width, const std::vector<QRgb>& rows) {
        std::vector<uint8_t> rgba;
        for (QRgb colour : rows) {
            for (uint32_t x = 0; x < width; ++x)
                rgba.insert(rgba.end(), {uint8_t(qRed(colour)), uint8_t(qGreen(colour)), uint8_t(qBlue(colour)), 255});
        }
        ASSERT_EQ(controlled().publishVideoFrame(device, peer, 0, rgba.data(), width, uint32_t(rows.size()), width * 4),
                  QuarnSuccess);
    }
    // Everything published so far has reached the view once a message sent after it has arrived.
    void flush() {
        const size_t before = received(handle, QuarnChannelControl).size();
        ASSERT_EQ(deviceSend(device, peer, QuarnChannelControl, "flush"), QuarnSuccess);
        ASSERT_TRUE(engine.waitFor([&] { return received(handle, QuarnChannelControl).size() == before + 1; }));
    }
    static QRgb shown(MetalView& view, int x, int y) { return view.grab().toImage().pixel(x, y) & 0xffffff; }

    uint32_t device = 0;
    uint32_t peer = 0;
    uint32_t handle = 0;
};

TEST_F(MetalViewTest, PaintsTheLatestFrameOfItsOwnHandleFitted) {
    MetalView view(QRect(0, 0, 40, 20), handle);
    startRender(view, 1);
    publish(2, {qRgb(255, 0, 0), qRgb(255, 0, 0)});
    flush();
    ASSERT_FALSE(view.currentFrame().isNull());
    // A square picture in a wide view: centred, with black on both sides.
    EXPECT_EQ(shown(view, 20, 10), 0xff0000u);
    EXPECT_EQ(shown(view, 2, 10), 0x000000u);

    view.setSession_handle(handle + 1000);
    publish(2, {qRgb(0, 255, 0), qRgb(0, 255, 0)});
    flush();
    EXPECT_EQ(shown(view, 20, 10), 0xff0000u);

    view.setSession_handle(handle);
    publish(2, {qRgb(0, 0, 255), qRgb(0, 0, 255)});
    flush();
    EXPECT_EQ(shown(view, 20, 10), 0x0000ffu);
}

TEST_F(MetalViewTest, AtItsOwnSizeThePictureScrollsUpFromItsBottomEdge) {
    MetalView view(QRect(0, 0, 4, 4), handle);
    startRender(view, 0);
    publish(4, {qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 255),
                qRgb(0, 0, 255), qRgb(0, 0, 255)});
    flush();
    EXPECT_EQ(shown(view, 1, 1), 0x0000ffu);
    view.setTransform(1, 1, 0, 4, 0, 0);
    EXPECT_EQ(shown(view, 1, 1), 0xff0000u);
}

TEST_F(MetalViewTest, EachFrameOfItsHandleIsCopiedOnceHoweverOftenItIsPainted) {
    MetalView view(QRect(0, 0, 40, 20), handle);
    startRender(view, 1);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (QRgb colour : colours)
        publish(2, {colour, colour});
    flush();
    EXPECT_EQ(view.frameCopies(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shown(view, 20, 10), 0x0000ffu);
    EXPECT_EQ(view.frameCopies(), 3u);
    EXPECT_EQ(view.paintedFrames(), 1u);

    // A new size takes new buffers and still one copy.
    publish(4, {qRgb(255, 255, 0), qRgb(255, 255, 0), qRgb(255, 255, 0), qRgb(255, 255, 0)});
    flush();
    EXPECT_EQ(view.frameCopies(), 4u);
    EXPECT_EQ(shown(view, 20, 10), 0xffff00u);
    EXPECT_EQ(view.currentFrame().size(), QSize(4, 4));

    // Frames of another room are not even copied.
    view.setSession_handle(handle + 1000);
    publish(4, {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)});
    flush();
    EXPECT_EQ(view.frameCopies(), 4u);
    EXPECT_EQ(shown(view, 20, 10), 0xffff00u);
}

TEST_F(MetalViewTest, AViewThatIsGoneIsNoLongerPaintedInto) {
    auto view = std::make_unique<MetalView>(QRect(0, 0, 8, 8), handle);
    startRender(*view, 1);
    view.reset();
    publish(2, {qRgb(255, 0, 0), qRgb(255, 0, 0)});
    flush();
    ASSERT_TRUE(engine.waitForCount(handle, Kind::frameChange, 1));
}

} // namespace

TEST_F(MetalViewTest, AShownViewPaintsANewFrameOnItsOwnThreadWithoutBeingAsked) {
    MetalView view(QRect(0, 0, 40, 20), handle);
    view.show();
    startRender(view, 1);
    publish(2, {qRgb(255, 0, 0), qRgb(255, 0, 0)});
    flush();
    // Nothing was posted to the view from the engine's thread: its own timer finds the frame.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (view.paintedFrames() == 0 && std::chrono::steady_clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(view.paintedFrames(), 1u);
    EXPECT_EQ(view.currentFrame().pixel(0, 0) & 0xffffff, 0xff0000u);
}
