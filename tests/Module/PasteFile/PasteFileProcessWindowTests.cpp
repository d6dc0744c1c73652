/*
 * Drives the small windows that report on pasted files: progress and failure lines, closing by
 * task or by device, and the notices a device can get. The window list does not own its
 * controllers; it hands them to the fixture's vector and reads them back through three callbacks,
 * so the tests see creation, reuse and release as changes in that vector. Updates find their
 * window by task id, while closing a device works by device id. Notices have no task and are
 * looked up under id 0. Closes come back as notifications, collected in the order they are sent.
 */
#include "Common/Helper/NotificationNames.h"
#include "Common/UI/CustomLabel.h"
#include "Module/PasteFile/View/PasteFileProcessView.h"
#include "Module/PasteFile/ViewController/PasteFileProcessViewController.h"
#include "Module/PasteFile/ViewController/PasteFileProcessWindowController.h"
#include "Module/PasteFile/ViewController/PasteFileProcessWindows.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "Resources/ColorAsset.h"
#include "Resources/Localizable.h"
#include "tests/support/TestSupport.h"

#include <QProgressBar>
#include <gmock/gmock.h>
#include <memory>

namespace {

// U+2006, a six-per-em space. It joins the pieces of both lines, so an expected text written with
// ordinary spaces would not match.
const QString kThin = QString::fromUtf8("\u2006");

// The program's list of windows, as the program keeps it.
class PasteWindowsTest : public ::testing::Test {
protected:
    PasteWindowsTest() {
        PasteFileProcessWindows::List list;
        // The raw pointer passes into a unique_ptr here, so from this call on the vector alone
        // deletes the controller.
        list.adopt = [this](PasteFileProcessWindowController* controller) { owned.emplace_back(controller); };
        // Returns a copy of the pointers, so a caller can walk it while release erases from the
        // vector. A pointer to a released controller is dangling, however.
        list.controllers = [this] {
            std::vector<PasteFileProcessWindowController*> found;
            for (const auto& controller : owned)
                found.push_back(controller.get());
            return found;
        };
        // Removes every controller with this id, not just the first. As notices are found under id
        // 0, releasing 0 can take several at once.
        list.release = [this](uint32_t taskId) {
            std::erase_if(owned, [taskId](const auto& c) { return c->input()->taskId == taskId; });
        };
        windows = std::make_unique<PasteFileProcessWindows>(std::move(list));
        // The sender has to store taskID as a uint32_t, because the result of the lookup is
        // dereferenced without a check.
        token.emplace(NotificationCenter::defaultCenter().observe(
            NotificationName::pasteFileProcessWindowClose, nullptr, nullptr,
            [this](const Notification& note) { closes.push_back(*note.info<uint32_t>("taskID")); }));
    }
    static ClipboardFileReceiveCopyTaskData task(uint32_t id, const std::string& device) {
        ClipboardFileReceiveCopyTaskData data;
        data.taskId = id;
        data.deviceId = device;
        return data;
    }
    // The result of find is dereferenced, so the window must still be in the list.
    PasteFileProcessView& view(uint32_t id) { return windows->find(id)->contentVC().processView(); }

    // Members are destroyed from the last to the first: the token goes before the vector its
    // observer fills, and the window list before the controllers its callbacks reach.
    std::vector<std::unique_ptr<PasteFileProcessWindowController>> owned;
    std::unique_ptr<PasteFileProcessWindows> windows;
    std::vector<uint32_t> closes;
    std::optional<NotificationToken> token;
};

TEST_F(PasteWindowsTest, ProgressAndFailureLinesOfOneWindowAmongTwo) {
    windows->show(task(1, "dev-a"));
    windows->show(task(2, "dev-a"));
    EXPECT_EQ(owned[0]->window()->size(), QSize(392, 80));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(owned[0]->window()->minimumSize(), owned[0]->window()->maximumSize());
    EXPECT_EQ(view(1).titleLabel().stringValue(), QString::fromStdString(Localizable::Paste::File::Process::waitng()));

    ClipboardFileReceiveCopyTaskProcessData data;
    data.copyFileName = "a.txt";
    data.copyPath = "Desktop";
    data.receiveDataCount = "1.2 MB";
    data.totalDataCount = "3.4 MB";
    data.leftTime = "5 s";
    data.process = 35.3;
    // Both windows belong to one device, so only the task id can direct this update; the untouched
    // progress of window 1 is checked below.
    windows->updateProcess(2, data);
    const QString start = QString::fromStdString(Localizable::Paste::File::Process::start());
    const QString to = QString::fromStdString(Localizable::Paste::File::Process::Title::to());
    const QString about = QString::fromStdString(Localizable::Paste::File::Process::Title::about());
    EXPECT_EQ(view(2).titleLabel().stringValue(), start + kThin + QString::fromUtf8("\u201Ca.txt\u201D") + kThin + to +
                                                      kThin + QString::fromUtf8("\u201CDesktop\u201D"));
    EXPECT_EQ(view(2).detailLabel().stringValue(), "1.2 MB/3.4 MB" + kThin + "-" + kThin + about + kThin + "5 s");
    EXPECT_DOUBLE_EQ(view(2).progressValue(), 35.3);
    EXPECT_DOUBLE_EQ(view(1).progressValue(), 0);

    // A failure replaces the detail line and its colour but leaves the bar where the copy stopped,
    // at 35.3.
    windows->updateResult(2, ClipboardFileReceiveCopyState::noSpace);
    EXPECT_EQ(view(2).detailLabel().stringValue(), QString::fromStdString(Localizable::Paste::File::Error::noSpace()));
    EXPECT_EQ(*view(2).detailLabel().textColor(), ColorAsset("color-paste-file-detail_error").color());
    EXPECT_DOUBLE_EQ(view(2).progressValue(), 35.3);
    // Progress after a failure has to bring back the normal colour, not only the text.
    windows->updateProcess(2, data);
    EXPECT_EQ(*view(2).detailLabel().textColor(), ColorAsset("color-paste-file-detail").color());
}

TEST_F(PasteWindowsTest, EveryCloseTellsItsTaskOnce) {
    windows->show(task(7, "dev-a"));
    windows->show(task(8, "dev-b"));
    windows->show(task(9, "dev-a"));
    view(7).clickStop();
    EXPECT_THAT(closes, ::testing::ElementsAre(7u));
    // Window 7 was closed by its button but is still in the vector, which is why owned[1] is task
    // 8. Closing the device meets 7 again and must not announce it twice, so only 9 is added.
    windows->closeDevice("dev-a");
    EXPECT_THAT(closes, ::testing::ElementsAre(7u, 9u));
    EXPECT_TRUE(owned[1]->window()->isVisible());
}

TEST_F(PasteWindowsTest, TheWatchLimitIsShownOncePerDeviceAndClosesWithItsDevice) {
    windows->show(task(5, "dev-a"));
    windows->showWatchLimited("dev-a");
    windows->showWatchLimited("dev-a");
    windows->showWatchLimited("dev-b");
    // One paste window and one notice each for dev-a and dev-b; the repeated call for dev-a reuses
    // the open notice.
    ASSERT_EQ(owned.size(), 3u);
    PasteFileProcessView& notice = windows->find(0)->contentVC().processView();
    EXPECT_EQ(notice.titleLabel().stringValue(), QString::fromStdString(Localizable::Paste::File::WatchLimit::title()));
    EXPECT_EQ(notice.detailLabel().stringValue(),
              QString::fromStdString(Localizable::Paste::File::WatchLimit::detail()));
    EXPECT_EQ(*notice.detailLabel().textColor(), ColorAsset("color-paste-file-detail_error").color());
    EXPECT_TRUE(notice.progressIndicator().isHidden());
    EXPECT_TRUE(owned[1]->window()->isVisible());

    windows->closeDevice("dev-a");
    EXPECT_FALSE(owned[1]->window()->isVisible());
    EXPECT_THAT(closes, ::testing::ElementsAre(5u, 0u)) << "a notice's close names no task";
    windows->closeDevice("dev-b");
    // Closed notices are let go when the next one comes.
    windows->showWatchLimited("dev-a");
    // Of the three entries the two closed notices are released and a new one is added: 3 - 2 + 1 =
    // 2. The closed paste window of task 5 stays at index 0, so the new notice is at index 1.
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[1]->input()->deviceId, "dev-a");
    EXPECT_TRUE(owned[1]->window()->isVisible());
}

// The device's one notice shows the latest of its reasons, whichever came first.
TEST_F(PasteWindowsTest, AnUnwatchedPasteTakesTheDevicesNoticeWindow) {
    windows->showWatchLimited("dev-a");
    windows->showPasteUnwatched("dev-a");
    ASSERT_EQ(owned.size(), 1u);
    // This reference is read again after the next call, which works only because the notice keeps
    // its window and has just its texts replaced.
    PasteFileProcessView& notice = windows->find(0)->contentVC().processView();
    EXPECT_EQ(notice.titleLabel().stringValue(), QString::fromStdString(Localizable::Paste::File::Unwatched::title()));
    EXPECT_EQ(notice.detailLabel().stringValue(),
              QString::fromStdString(Localizable::Paste::File::Unwatched::detail()));
    EXPECT_TRUE(notice.progressIndicator().isHidden());
    windows->showWatchLimited("dev-a");
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(notice.titleLabel().stringValue(), QString::fromStdString(Localizable::Paste::File::WatchLimit::title()));
}

} // namespace
