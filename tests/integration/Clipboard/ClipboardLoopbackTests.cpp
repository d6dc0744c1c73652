// The clipboard of a session against the real engine stand-in, the development service and a simulated device,
// all on loopback; this computer's pasteboard is the in-memory one.

#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimClipboard.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Platform/fake/FakePasteboard.h"
#include "Platform/TiffCodec.h"
#include "Quarn/quarn.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/Clipboard/ClipboardSessionAdapter.h"

#include <cstring>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
namespace Type = PasteboardType;

constexpr char kDevice[] = "dev-win-01";

std::string utf16(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

BitmapImage picture() {
    BitmapImage image;
    image.width = 300;
    image.height = 200;
    image.samplesPerPixel = 4;
    image.hasAlpha = true;
    image.bytesPerRow = image.width * 4;
    image.pixels.resize(size_t(image.bytesPerRow * image.height));
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = char((i * 7) % 251);
    return image;
}

class ClipboardLoopbackTest : public APIIntegrationTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
    }
    void TearDown() override {
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(predicate, std::chrono::seconds(10));
    }

    void connectAtLevel(int32_t level) {
        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 160, 90, "Display 1"}};
        options.featureLevels.clipboard = level;
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        session->attach(room);
        auto login = room->loginRoom(false, session);
        ASSERT_TRUE(waitFor([&] { return !session->roomStates.empty() && session->roomStates.back() == 2; }));
        auto connecting = room->startConnect(session, std::nullopt, std::string("session-1"));
        ASSERT_TRUE(waitFor([&] { return !session->peerStates.empty() && session->peerStates.back() == 5; }));
        ASSERT_TRUE(waitFor([&] { return session->rpc->serverFeatureList().has_value(); }));
    }

    // The poll of the control window.
    void poll() { session->clipboard().checkForChangesInPasteboard(); }

    size_t formatListsAtDevice() const {
        size_t count = 0;
        for (const auto& item : device->received())
            count += item.message && item.message->rpc_request().clip_request().has_format_list() ? 1 : 0;
        return count;
    }

    size_t asksAtDevice() const {
        size_t count = 0;
        for (const auto& item : device->received())
            count += item.message && item.message->rpc_request().clip_request().has_format_data_ask() ? 1 : 0;
        return count;
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<ClipboardSessionAdapter> session = std::make_shared<ClipboardSessionAdapter>(kDevice, pasteboard);
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
};

TEST_F(ClipboardLoopbackTest, AtLevelZeroTextTravelsRawBothWays) {
    connectAtLevel(0);
    session->clipboard();
    pasteboard->copy({PasteboardItem{{{std::string(Type::utf8PlainText), "hi"}}}});
    poll();
    ASSERT_TRUE(waitFor([&] { return !device->clipboard().receivedTexts().empty(); }));
    EXPECT_THAT(device->clipboard().receivedTexts(), ElementsAre("hi"));
    const auto raw = device->received();
    EXPECT_TRUE(std::any_of(raw.begin(), raw.end(), [](const SimReceived& r) {
        return r.channel == uint32_t(QuarnChannelText) && r.text == "hi";
    }));

    device->clipboard().copyText("from there");
    ASSERT_TRUE(waitFor([&] { return pasteboard->string() == std::optional<std::string>("from there"); }));
    EXPECT_EQ(formatListsAtDevice(), 0u);
}

TEST_F(ClipboardLoopbackTest, ClipboardContentsNeverReachTheLogAtAnyLevel) {
    Log::shutdown();
    LogSetup setup;
    setup.logsDirectory = scratch / "Logs";
    setup.systemLog = systemLog;
    setup.levelMask = 31;
    Log::setup(setup);
    connectAtLevel(2);
    session->clipboard();
    const std::string marker = "s3cret-marker";
    pasteboard->copy({PasteboardItem{
        {{std::string(Type::utf8PlainText), marker}, {std::string(Type::html), "<b>" + marker + "</b>"}}}});
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().formats().size() == 2; }));
    device->clipboard().copy({{13, utf16(marker + "2") + std::string(2, '\0')}});
    ASSERT_TRUE(waitFor([&] { return pasteboard->string() == std::optional<std::string>(marker + "2"); }));
    Log::flush();
    size_t clipboardLines = 0;
    for (const auto& line : systemLog->messages()) {
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        clipboardLines += line.find("粘贴板-") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(clipboardLines, 10u);
}

class ClipboardRichLoopbackTest : public ClipboardLoopbackTest {};

TEST_P(ClipboardRichLoopbackTest, TextHtmlAndAnImageCopiedHereReachTheDeviceConverted) {
    connectAtLevel(GetParam());
    session->clipboard();
    const auto tiff = TiffCodec::encode(picture());
    ASSERT_TRUE(tiff);
    pasteboard->copy({PasteboardItem{{{std::string(Type::utf8PlainText), "hi"},
                                      {std::string(Type::html), "<b>x</b>"},
                                      {std::string(Type::tiff), *tiff}}}});
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().formats().size() == 3; }));
    const auto formats = device->clipboard().formats();
    EXPECT_EQ(formats.at(13), utf16("hi") + std::string(2, '\0'));
    EXPECT_EQ(formats.at(3434).size(), 191u);
    EXPECT_EQ(formats.at(3434).substr(143, 8), "<b>x</b>");
    const std::string& dib = formats.at(8);
    ASSERT_EQ(dib.size(), 40u + 300u * 200u * 4u);
    // Bottom row first, blue and red swapped.
    const auto& pixels = picture().pixels;
    const size_t lastRow = 199 * 1200;
    EXPECT_EQ(dib[40], pixels[lastRow + 2]);
    EXPECT_EQ(dib[42], pixels[lastRow]);
    EXPECT_EQ(dib[43], pixels[lastRow + 3]);
}

TEST_P(ClipboardRichLoopbackTest, ACopyThereIsWrittenHereInOneChange) {
    connectAtLevel(GetParam());
    session->clipboard();
    BitmapImage image = picture();
    // The device's bitmap: bottom-up BGRA rows of the same picture.
    std::string dib(40, '\0');
    auto put = [&](size_t at, uint32_t value, size_t length) { std::memcpy(dib.data() + at, &value, length); };
    put(0, 40, 4);
    put(4, uint32_t(image.width), 4);
    put(8, uint32_t(image.height), 4);
    put(12, 1, 2);
    put(14, 32, 2);
    for (int64_t y = image.height - 1; y >= 0; --y) {
        for (int64_t x = 0; x < image.width; ++x) {
            const char* p = image.pixels.data() + y * image.bytesPerRow + x * 4;
            dib += {p[2], p[1], p[0], p[3]};
        }
    }
    const std::string html = "Version:1.0\r\nStartHTML:0000000097\r\n<html><body><i>y</i></body></html>";
    const int64_t before = pasteboard->changeCount();
    device->clipboard().copy({{13, utf16("yo") + std::string(2, '\0')}, {3434, html}, {8, dib}});
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != before; }));
    EXPECT_EQ(pasteboard->changeCount(), before + 1);
    EXPECT_EQ(pasteboard->string(), "yo");
    EXPECT_EQ(pasteboard->data(Type::utf16PlainText), utf16("yo"));
    EXPECT_EQ(pasteboard->data(Type::html), "<html><body><i>y</i></body></html>");
    const auto written = pasteboard->data(Type::tiff);
    ASSERT_TRUE(written);
    const auto decoded = TiffCodec::decode(*written);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, image.pixels);
    // Ours: the next poll announces nothing back.
    const size_t lists = formatListsAtDevice();
    poll();
    device->sync();
    EXPECT_EQ(formatListsAtDevice(), lists);
}

TEST_P(ClipboardRichLoopbackTest, ACopyOfOnlyRichTextSendsNothing) {
    connectAtLevel(GetParam());
    session->clipboard();
    testLoop().advance(0.6);
    device->sync();
    const size_t lists = formatListsAtDevice();
    pasteboard->copy({PasteboardItem{{{std::string(Type::rtf), "{\\rtf1 x}"}}}});
    poll();
    testLoop().advance(1);
    // Long enough for a list to cross the broker, were one sent.
    testLoop().runUntil([] { return false; }, std::chrono::milliseconds(500));
    device->sync();
    EXPECT_EQ(formatListsAtDevice(), lists);
}

TEST_P(ClipboardRichLoopbackTest, TheDevicesRefusalsEndTheTransfersOnce) {
    connectAtLevel(GetParam());
    session->clipboard();
    device->clipboard().setRefusesBlocksFrom(2);
    pasteboard->copy({PasteboardItem{{{std::string(Type::utf16PlainText), std::string(300000, 'a')}}}});
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().receivedBlockIds().size() >= 2; }));
    ASSERT_TRUE(waitFor([&] { return session->clipboard().uploadCopyOperationQueue().operationCount() == 0; }));
    // Block 3 never goes: the refusal of block 2 ended the upload.
    testLoop().runUntil([] { return false; }, std::chrono::milliseconds(300));
    device->sync();
    EXPECT_THAT(device->clipboard().receivedBlockIds(), ElementsAre(1, 2));
}

TEST_P(ClipboardRichLoopbackTest, AsksTheDeviceRefusesOrNeverAnswersEndWithNothingWritten) {
    connectAtLevel(GetParam());
    session->clipboard();
    for (bool withhold : {false, true}) {
        device->clipboard().setRefusesAsks(!withhold);
        device->clipboard().setWithholdsAskAnswers(withhold);
        const int64_t before = pasteboard->changeCount();
        const size_t asked = asksAtDevice();
        device->clipboard().copy({{13, utf16("no") + std::string(2, '\0')}});
        ASSERT_TRUE(waitFor([&] { return asksAtDevice() == asked + 1; }));
        if (withhold) {
            device->sync();
            testLoop().drain();
            EXPECT_EQ(session->clipboard().receiveCopyModel().openCopies(), 1u);
            testLoop().advance(30);
        }
        ASSERT_TRUE(waitFor([&] {
            return session->clipboard().receiveCopyOperationQueue().operationCount() == 0 &&
                   session->clipboard().receiveCopyModel().openCopies() == 0;
        }));
        EXPECT_EQ(pasteboard->changeCount(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ClipboardRichLoopbackTest, ::testing::Values(1, 2));

} // namespace
