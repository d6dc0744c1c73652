#include "Quarn/quarn_render.h"
#include "tests/Quarn/LoopbackFixture.h"

#include <atomic>
#include <mutex>

namespace {

// Stands for a render view: counts what it is given.
struct PaintCounter {
    std::mutex mutex;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    std::vector<uint8_t> lastFrame;
    uint32_t lastFlag = 0;

    static void sink(void* context, uint32_t, uint32_t, uint32_t flag, const uint8_t* rgba, uint32_t width,
                     uint32_t height) {
        auto* self = static_cast<PaintCounter*>(context);
        std::lock_guard lock(self->mutex);
        self->sizes.emplace_back(width, height);
        self->lastFrame.assign(rgba, rgba + size_t(width) * height * 4);
        self->lastFlag = flag;
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return sizes.size();
    }
};

class VideoRenderTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        QuarnAttachRenderTarget(&painter, &PaintCounter::sink, &painter);
        device = createDevice("desk");
        ASSERT_EQ(controlled().addMediaTrack(device, QuarnTrackVideo, 0), QuarnSuccess);
        handle = connectController("desk", device, &peer);
        ASSERT_TRUE(engine.waitForCount(handle, Kind::mediaTrack, 1));
    }
    void TearDown() override {
        QuarnDetachRenderTarget(&painter);
        LoopbackFixture::TearDown();
    }

    void startRender(uint32_t flag = 0) {
        const VideoRenderConfig config{&painter, 0, flag};
        ASSERT_EQ(controller().startVideoRender(handle, &config), QuarnSuccess);
    }
    // One frame, waiting until the view has it so that none is dropped.
    void publishAndPaint(uint32_t width, uint32_t height, uint8_t red = 255) {
        const size_t before = painter.count();
        publish(width, height, red);
        ASSERT_TRUE(engine.waitFor([&] { return painter.count() == before + 1; }));
    }
    void publish(uint32_t width, uint32_t height, uint8_t red = 255) {
        std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = red;
            rgba[i + 3] = 255;
        }
        ASSERT_EQ(controlled().publishVideoFrame(device, 0, 0, rgba.data(), width, height, width * 4), QuarnSuccess);
    }
    // Frames in flight have reached the controller once a message sent after them has.
    void flush() {
        const size_t before = received(handle, QuarnChannelControl).size();
        ASSERT_EQ(deviceSend(device, peer, QuarnChannelControl, "flush"), QuarnSuccess);
        ASSERT_TRUE(engine.waitFor([&] { return received(handle, QuarnChannelControl).size() == before + 1; }));
    }
    std::vector<std::pair<float, float>> reportedSizes() {
        std::vector<std::pair<float, float>> sizes;
        for (const auto& e : engine.events(handle, Kind::frameChange))
            sizes.emplace_back(e.viewPort.width, e.viewPort.height);
        return sizes;
    }

    PaintCounter painter;
    uint32_t device = 0;
    uint32_t peer = 0;
    uint32_t handle = 0;
};

TEST_F(VideoRenderTest, FrameChangeIsReportedForTheFirstFrameAndEachNewSizeOnly) {
    startRender();
    for (auto [width, height] : {std::pair{4u, 4u}, {4u, 4u}, {8u, 6u}, {8u, 6u}, {8u, 6u}, {4u, 4u}})
        publishAndPaint(width, height);

    const auto reports = engine.events(handle, Kind::frameChange);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reportedSizes(), (std::vector<std::pair<float, float>>{{4, 4}, {8, 6}, {4, 4}}));
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].frameChange, int32_t(i + 1));
        EXPECT_EQ(reports[i].channel, 0u);
        EXPECT_EQ(reports[i].viewPort.left, 0.0f);
        EXPECT_EQ(reports[i].viewPort.top, 0.0f);
    }
}

// As a decoder shows the first picture it got: a device that sends its picture once at connect is seen by a render
// started after it.
TEST_F(VideoRenderTest, ARenderStartsWithTheLatestFrameBeforeItAndANewRenderReportsItsFirstFrame) {
    publish(4, 4, 1);
    publish(2, 2, 2);
    flush();
    startRender(1);
    ASSERT_TRUE(engine.waitFor([&] { return painter.count() == 1; }));
    EXPECT_EQ(painter.lastFrame, (std::vector<uint8_t>{2, 0, 0, 255, 2, 0, 0, 255, 2, 0, 0, 255, 2, 0, 0, 255}));
    publishAndPaint(1, 1, 10);
    EXPECT_EQ(reportedSizes(), (std::vector<std::pair<float, float>>{{2, 2}, {1, 1}}));
    EXPECT_EQ(painter.lastFlag, 1u);
    EXPECT_EQ(painter.lastFrame, (std::vector<uint8_t>{10, 0, 0, 255}));

    ASSERT_EQ(controller().stopVideoRender(handle, 0), QuarnSuccess);
    publish(8, 8);
    flush();
    startRender();
    ASSERT_TRUE(engine.waitFor([&] { return painter.count() == 3; }));
    publishAndPaint(4, 4);
    EXPECT_EQ(reportedSizes(), (std::vector<std::pair<float, float>>{{2, 2}, {1, 1}, {8, 8}, {4, 4}}));
    EXPECT_EQ(painter.sizes.size(), 4u);
}

// A picture held for a track the device has since removed is not shown.
TEST_F(VideoRenderTest, AHeldFrameOfARemovedTrackIsNotShown) {
    publish(4, 4);
    flush();
    ASSERT_EQ(controlled().removeMediaTrack(device, QuarnTrackVideo, 0), QuarnSuccess);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::removeTrack, 1));
    ASSERT_EQ(controlled().addMediaTrack(device, QuarnTrackVideo, 0), QuarnSuccess);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::mediaTrack, 2));
    startRender();
    publishAndPaint(2, 2);
    EXPECT_EQ(painter.sizes, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 2}}));
}

TEST_F(VideoRenderTest, FramesMustFitTheirTrackAndSize) {
    std::vector<uint8_t> rgba(64 * 4, 0);
    EXPECT_EQ(controlled().publishVideoFrame(device, 0, 7, rgba.data(), 8, 8, 32), QuarnUnknownVideoTrackName);
    EXPECT_EQ(controlled().publishVideoFrame(device, 0, 0, rgba.data(), 0, 8, 32), QuarnInvalidResolution);
    EXPECT_EQ(controlled().publishVideoFrame(device, 0, 0, rgba.data(), 8, 8, 31), QuarnInvalidResolution);
    EXPECT_EQ(controlled().publishVideoFrame(device, 0, 0, nullptr, 8, 8, 32), QuarnInvalidResolution);
}

TEST_F(VideoRenderTest, RowsWithPaddingArrivePacked) {
    startRender();
    // Two rows of 2 pixels with 4 bytes of padding after each row.
    const std::vector<uint8_t> padded{1, 2, 3, 4, 5, 6, 7, 8, 0xee, 0xee, 0xee, 0xee,
                                      9, 9, 9, 9, 9, 9, 9, 9, 0xee, 0xee, 0xee, 0xee};
    const size_t before = painter.count();
    ASSERT_EQ(controlled().publishVideoFrame(device, peer, 0, padded.data(), 2, 2, 12), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] { return painter.count() == before + 1; }));
    EXPECT_EQ(painter.lastFrame, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(painter.sizes.back(), (std::pair<uint32_t, uint32_t>{2, 2}));
}

} // namespace
