// The clipboard of a control window against the real engine stand-in, the development service and a simulated
// device, all on loopback and drawn offscreen; this computer's pasteboard is the in-memory one.

#include "Platform/TiffCodec.h"
#include "Platform/fake/FakePasteboard.h"
#include "tests/integration/Clipboard/ClipboardWindowTest.h"

#include <cstring>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
namespace Type = PasteboardType;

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

PasteboardItem textItem(const std::string& text) {
    return PasteboardItem{{{std::string(Type::utf8PlainText), text}}};
}

class ClipboardLoopbackTest : public ClipboardWindowTest {
protected:
    void SetUp() override {
        ClipboardWindowTest::SetUp();
        Pasteboard::setGeneral(pasteboard);
    }

    size_t textsAtDevice() const { return device->clipboard().receivedTexts().size(); }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
};

TEST_F(ClipboardLoopbackTest, AtLevelZeroTextTravelsRawBothWays) {
    connectAtLevel(0);
    pasteboard->copy({textItem("hi")});
    poll();
    ASSERT_TRUE(waitFor([&] { return textsAtDevice() == 1; }));
    EXPECT_THAT(device->clipboard().receivedTexts(), ElementsAre("hi"));
    const auto raw = device->received();
    EXPECT_TRUE(std::any_of(raw.begin(), raw.end(), [](const SimReceived& r) {
        return r.channel == uint32_t(QuarnChannelText) && r.text == "\x68\x69";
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

// What was copied before the window opened is not a change the poll sees; it goes out once, half a second after
// the peer came up, in the form the peer's level asks for.
class ClipboardEarlyCopyTest : public ClipboardLoopbackTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClipboardEarlyCopyTest, IsOfferedOnceHalfASecondAfterThePeerConnects) {
    pasteboard->copy({textItem("early")});
    connectAtLevel(GetParam());
    poll();
    poll();
    settle();
    EXPECT_EQ(textsAtDevice() + formatListsAtDevice(), 0u);
    testLoop().advance(0.1);
    if (GetParam() == 0) {
        ASSERT_TRUE(waitFor([&] { return textsAtDevice() == 1; }));
        EXPECT_THAT(device->clipboard().receivedTexts(), ElementsAre("early"));
    } else {
        ASSERT_TRUE(waitFor([&] { return device->clipboard().formats().count(13) == 1; }));
        EXPECT_EQ(device->clipboard().formats().at(13), utf16("early") + std::string(2, '\0'));
    }
    poll();
    poll();
    settle();
    EXPECT_EQ(textsAtDevice() + formatListsAtDevice(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Levels, ClipboardEarlyCopyTest, ::testing::Values(0, 1, 2));

// A paste placeholder of this device, by its marker and the device id's first five characters, leaves the
// pasteboard when the window closes; anything else stays.
struct PlaceholderCase {
    const char* url;
    bool cleared;
};

class ClipboardCloseTest : public ClipboardLoopbackTest, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(ClipboardCloseTest, ClosingTheWindowTakesOnlyThisDevicesPlaceholderOffThePasteboard) {
    connectAtLevel(2);
    pasteboard->copy({PasteboardItem{{{std::string(Type::fileUrl), GetParam().url}}}});
    controller->window()->close();
    EXPECT_EQ(pasteboard->items().empty(), GetParam().cleared);
}

INSTANTIATE_TEST_SUITE_P(
    Placeholders, ClipboardCloseTest,
    ::testing::Values(PlaceholderCase{"file:///home/u/.local/share/Velkor/Clipboard/.dorvane_dev-w_1700000000_7", true},
                      PlaceholderCase{"file:///home/u/.local/share/Velkor/Clipboard/.dorvane_other_1700000000_7",
                                      false},
                      PlaceholderCase{"file:///home/u/dev-win-01.txt", false}));

class ClipboardRichLoopbackTest : public ClipboardLoopbackTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClipboardRichLoopbackTest, TextHtmlAndAnImageCopiedHereReachTheDeviceConverted) {
    connectAtLevel(GetParam());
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
    // Ours: the window's next polls announce nothing back.
    const size_t lists = formatListsAtDevice();
    poll();
    poll();
    settle();
    EXPECT_EQ(formatListsAtDevice(), lists);
}

TEST_P(ClipboardRichLoopbackTest, TwoCopiesBetweenPollsAreOfferedOnce) {
    connectAtLevel(GetParam());
    testLoop().advance(0.6);
    settle();
    const size_t lists = formatListsAtDevice();
    pasteboard->copy({textItem("one")});
    pasteboard->copy({textItem("two")});
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().formats().count(13) == 1; }));
    EXPECT_EQ(device->clipboard().formats().at(13), utf16("two") + std::string(2, '\0'));
    poll();
    poll();
    settle();
    EXPECT_EQ(formatListsAtDevice(), lists + 1);
}

TEST_P(ClipboardRichLoopbackTest, ACopyOfOnlyRichTextSendsNothing) {
    connectAtLevel(GetParam());
    testLoop().advance(0.6);
    settle();
    const size_t lists = formatListsAtDevice();
    pasteboard->copy({PasteboardItem{{{std::string(Type::rtf), "{\\rtf1 x}"}}}});
    poll();
    testLoop().advance(1);
    settle();
    EXPECT_EQ(formatListsAtDevice(), lists);
}

// In the background the window neither polls nor takes the peer's copies; becoming key again, the copy made
// meanwhile goes out at the next poll.
TEST_P(ClipboardRichLoopbackTest, InTheBackgroundNothingIsPolledAnsweredOrWritten) {
    connectAtLevel(GetParam());
    testLoop().advance(0.6);
    settle();
    const size_t lists = formatListsAtDevice();
    const size_t answers = listAnswersAtDevice();
    const size_t asks = asksAtDevice();
    const int64_t before = pasteboard->changeCount();

    makeKey(false);
    EXPECT_EQ(clipboard().timer(), nullptr);
    device->clipboard().copy({{13, utf16("there") + std::string(2, '\0')}});
    pasteboard->copy({textItem("here")});
    testLoop().advance(1);
    settle();
    EXPECT_EQ(listAnswersAtDevice(), answers);
    EXPECT_EQ(asksAtDevice(), asks);
    EXPECT_EQ(formatListsAtDevice(), lists);
    EXPECT_EQ(clipboard().receiveCopyOperationQueue().operationCount(), 0u);
    EXPECT_EQ(pasteboard->changeCount(), before + 1);

    makeKey(true);
    poll();
    ASSERT_TRUE(waitFor([&] { return formatListsAtDevice() == lists + 1; }));
    // The device already holds its own copy in that format, so wait for ours to replace it.
    const std::string here = utf16("here") + std::string(2, '\0');
    EXPECT_TRUE(waitFor([&] {
        const auto formats = device->clipboard().formats();
        const auto text = formats.find(13);
        return text != formats.end() && text->second == here;
    }));
}

TEST_P(ClipboardRichLoopbackTest, TheDevicesRefusalsEndTheTransfersOnce) {
    connectAtLevel(GetParam());
    device->clipboard().setRefusesBlocksFrom(2);
    pasteboard->copy({PasteboardItem{{{std::string(Type::utf16PlainText), std::string(300000, 'a')}}}});
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().receivedBlockIds().size() >= 2; }));
    ASSERT_TRUE(waitFor([&] { return clipboard().uploadCopyOperationQueue().operationCount() == 0; }));
    // Block 3 never goes: the refusal of block 2 ended the upload.
    settle();
    EXPECT_THAT(device->clipboard().receivedBlockIds(), ElementsAre(1, 2));
}

// A text whose read gave up arrives as no bytes: the device's ask for it is refused rather than confirmed as an
// empty copy; at level 2, where the device asks for every format at once, the rest of the copy still goes.
TEST_P(ClipboardRichLoopbackTest, ATextReadAsNothingIsRefusedNotSentEmpty) {
    connectAtLevel(GetParam());
    pasteboard->copy({PasteboardItem{{{std::string(Type::utf8PlainText), ""}, {std::string(Type::html), "<b>x</b>"}}}});
    poll();
    const auto refusals = [&] {
        return countAtDevice([](const VexoPb_Message& m) {
            return m.rpc_response().clip_response().has_format_data_confirm() &&
                   m.rpc_response().clip_response().format_data_confirm().err() == vexo_pb::CB_FAILED;
        });
    };
    const bool askedForAll = GetParam() == 2;
    ASSERT_TRUE(waitFor(
        [&] { return refusals() == 1 && (!askedForAll || device->clipboard().formats().count(3434) == 1); }));
    device->sync();
    testLoop().drain();
    EXPECT_EQ(device->clipboard().formats().count(13), 0u);
    EXPECT_EQ(device->clipboard().receivedBlockIds().size(), askedForAll ? 1u : 0u) << "only the HTML's one block";
}

TEST_P(ClipboardRichLoopbackTest, AsksTheDeviceRefusesOrNeverAnswersEndWithNothingWritten) {
    connectAtLevel(GetParam());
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
            EXPECT_EQ(clipboard().receiveCopyModel().openCopies(), 1u);
            testLoop().advance(30);
        }
        ASSERT_TRUE(waitFor([&] {
            return clipboard().receiveCopyOperationQueue().operationCount() == 0 &&
                   clipboard().receiveCopyModel().openCopies() == 0;
        }));
        EXPECT_EQ(pasteboard->changeCount(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ClipboardRichLoopbackTest, ::testing::Values(1, 2));

// The poll runs while the window is key: one timer however often it becomes key, none in the background, none
// for a shared session.
class ClipboardPollTimerTest : public ClipboardLoopbackTest {};

TEST_F(ClipboardPollTimerTest, OneTimerWhileKeyNoneInTheBackground) {
    startDevice(2);
    open();
    const Timer* first = clipboard().timer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->interval(), 0.2);
    controller->windowDidBecomeKey();
    EXPECT_EQ(clipboard().timer(), first);
    makeKey(false);
    EXPECT_EQ(clipboard().timer(), nullptr);
    makeKey(true);
    EXPECT_NE(clipboard().timer(), nullptr);
    controller->window()->close();
    EXPECT_EQ(clipboard().timer(), nullptr);
}

TEST_F(ClipboardPollTimerTest, ASharedSessionNeverPolls) {
    startDevice(2);
    open(std::string("share-1"));
    controller->windowDidBecomeKey();
    EXPECT_EQ(clipboard().timer(), nullptr);
}

} // namespace
