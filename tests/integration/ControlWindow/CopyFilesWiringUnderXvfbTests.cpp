// A control window opened as the program opens it, and files copied here that the device pastes: the file details
// of the list's segments are read off the main thread, and a folder among them that hangs like a network mount
// whose server went away must not hold up the window's closing.
#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "DevService/SimDevice/SimClipboard.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Pasteboard.h"
#include "Platform/fake/FakePasteboard.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"
#include "tests/support/HungMount.h"

#include <QCoreApplication>
#include <QEvent>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

class CopyFilesWiringUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the program's start installs it.
        Pasteboard::setGeneral(pasteboard);
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        Pasteboard::setGeneral(nullptr);
    }

    bool deviceHasListAnswer() const {
        for (const auto& item : device->received()) {
            if (item.message && item.message->rpc_response().clip_response().has_file_desc_list_response())
                return true;
        }
        return false;
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
};

TEST_F(CopyFilesWiringUnderXvfb, ClosingTheWindowWhileASegmentIsReadInAHungMountReturns) {
    // Five full segments, then one file in a folder that a network mount covers once the list is built: the sixth
    // segment's details wait in it.
    const fs::path copied = scratch.path() / "Big";
    fs::create_directories(copied / "a");
    for (int file = 0; file < 7500; ++file)
        std::ofstream(copied / "a" / ("f" + std::to_string(file)));
    fs::create_directories(copied / "b");
    std::ofstream(copied / "b" / "last.txt") << "last";
    device->clipboard().setPasteFolder(scratch.path() / "device");

    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    std::weak_ptr<ClipboardManager> manager =
        window->connectManager()->controlStreamerModel().clipboard().weak_from_this();

    pasteboard->copy(
        {PasteboardItem{{{std::string(PasteboardType::fileUrl), FileTransferFileUntil::fileURL(copied)}}}});
    // Mounted from the main thread as soon as the device has the list's answer: each segment after the first
    // needs turns of the main thread, so the mount is in place well before the sixth is read.
    std::unique_ptr<HungMount> mount;
    ASSERT_TRUE(waitWithTimers([&] {
        if (deviceHasListAnswer() && !mount)
            mount = std::make_unique<HungMount>(copied / "b");
        return mount != nullptr;
    }));
    if (!mount->ok())
        GTEST_SKIP() << "no FUSE mount here";
    ASSERT_TRUE(waitWithTimers([&] { return mount->entered(); })) << "no segment read reached the mount";

    {
        HungMountGuard guard(*mount);
        window->window()->close();
        // The closed window's objects go with the deleted-later events, as the program's event loop delivers them:
        // the session, its clipboard and the segment sender's queue with them.
        const bool closed = waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return delegate->controlWindowController.empty() && manager.expired();
        });
        ASSERT_FALSE(guard.returned()) << "closing the window waited for the segment's reads";
        EXPECT_TRUE(closed);
    }
    mount->release();
}

} // namespace
