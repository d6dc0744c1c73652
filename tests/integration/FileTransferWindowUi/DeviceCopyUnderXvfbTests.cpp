// Copies made on the simulated device by the key chord typed into its picture, in a control window opened as the
// program opens it: the text, the picture and the files reach this computer's pasteboard through the program's own
// clipboard flow.
#include "DevService/SimDevice/SimClipboard.h"
#include "Platform/FileWatcher.h"
#include "Platform/Pasteboard.h"
#include "Platform/fake/FakePasteboard.h"
#include "Platform/linux/InotifyFileWatcher.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"

#include <X11/keysym.h>

namespace {

class DeviceCopyUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the program's start installs them.
        Pasteboard::setGeneral(pasteboard);
        FileWatcher::setShared(std::make_shared<InotifyFileWatcher>());
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        FileWatcher::setShared(nullptr);
        Pasteboard::setGeneral(nullptr);
    }
    // Ctrl+Alt+Shift with the key, typed through the X server into the device's picture.
    void chord(unsigned long symbol) {
        const unsigned long modifiers[] = {XK_Control_L, XK_Alt_L, XK_Shift_L};
        for (auto modifier : modifiers)
            XTestFakeKeyEvent(x11, XKeysymToKeycode(x11, modifier), True, CurrentTime);
        XTestFakeKeyEvent(x11, XKeysymToKeycode(x11, symbol), True, CurrentTime);
        XTestFakeKeyEvent(x11, XKeysymToKeycode(x11, symbol), False, CurrentTime);
        for (auto modifier : modifiers)
            XTestFakeKeyEvent(x11, XKeysymToKeycode(x11, modifier), False, CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(200);
    }
    [[nodiscard]] std::optional<std::string> pasted(std::string_view type) const {
        for (const auto& item : pasteboard->items())
            for (const auto& [kind, bytes] : item.representations)
                if (kind == type)
                    return bytes;
        return std::nullopt;
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
};

TEST_F(DeviceCopyUnderXvfb, TheChordsCopyATextAPictureAndFilesTowardThisComputer) {
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    QWidget* input = window->page()->controlEventView();
    ASSERT_NE(input, nullptr);
    moveTo(input, input->rect().center());
    ASSERT_TRUE(waitFor([&] { return window->page()->pointerOverInputView(); }));

    chord(XK_t);
    ASSERT_TRUE(waitFor([&] { return pasted(PasteboardType::utf8PlainText).has_value(); })) << [&] {
        std::string keys;
        for (const auto& received : device->received())
            if (received.channel == QuarnChannelControl && received.text.find("kbd") != std::string::npos)
                keys += received.text + " ";
        return keys + " formats " + std::to_string(device->clipboard().formats().size());
    }();
    EXPECT_EQ(*pasted(PasteboardType::utf8PlainText), std::string("Copied on ") + kHomeDevice);

    chord(XK_i);
    EXPECT_TRUE(waitFor([&] { return pasted(PasteboardType::tiff) || pasted(PasteboardType::png); }));

    const auto before = pasteboard->changeCount();
    chord(XK_f);
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() > before && !pasteboard->items().empty(); }));
    EXPECT_FALSE(pasted(PasteboardType::utf8PlainText).has_value());
}

// A device of the rich-text level whose confirm and blocks carry an empty key: the copied text arrives with its
// last block, the clock never moved.
TEST_F(DeviceCopyUnderXvfb, ARichTextCopyWithAnEmptyKeyArrivesWithItsLastBlock) {
    auto levels = device->featureLevels();
    levels.clipboard = 1;
    device->setFeatureLevels(levels);
    device->clipboard().setSendsEmptyKeys(true);
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    QWidget* input = window->page()->controlEventView();
    ASSERT_NE(input, nullptr);
    moveTo(input, input->rect().center());
    ASSERT_TRUE(waitFor([&] { return window->page()->pointerOverInputView(); }));

    chord(XK_t);
    ASSERT_TRUE(waitFor([&] { return pasted(PasteboardType::utf8PlainText).has_value(); }));
    EXPECT_EQ(*pasted(PasteboardType::utf8PlainText), std::string("Copied on ") + kHomeDevice);
}

} // namespace
