// A control window opened as the program opens it, with the program's inotify watch: the paste watch that a copy on
// the device starts walks the home folder, and a folder there that hangs like a network mount whose server went
// away must not hold up the window's closing. A paste into a folder that stalls holds a few pieces, and once
// stopped writes nothing more when the folder answers again.
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Common/Clipboard/Manager/ClipboardPasteWindows.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/QtWindowController.h"
#include "DevService/SimDevice/SimClipboard.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/PasteFile/View/PasteFileProcessView.h"
#include "Module/PasteFile/ViewController/PasteFileProcessViewController.h"
#include "Module/PasteFile/ViewController/PasteFileProcessWindowController.h"
#include "Platform/DispatchQueue.h"
#include "Platform/FileWatcher.h"
#include "Platform/Pasteboard.h"
#include "Platform/fake/FakePasteboard.h"
#include "Platform/linux/InotifyFileWatcher.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"
#include "tests/support/HungMount.h"
#include "tests/support/StoppedMount.h"

#include <QProgressBar>
#include <atomic>
#include <fcntl.h>
#include <map>
#include <sys/mount.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PasteWatchWiringUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the program's start installs them.
        Pasteboard::setGeneral(pasteboard);
        FileWatcher::setShared(watcher);
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        ClipboardPasteWindows::setShared(nullptr);
        FileWatcher::setShared(nullptr);
        Pasteboard::setGeneral(nullptr);
    }

    [[nodiscard]] PasteFileProcessWindowController* pasteWindow() const {
        for (const auto& entry : delegate->pasteFileProcessWindowController) {
            auto* wrapped = dynamic_cast<QtWindowController*>(entry.get());
            if (auto* found =
                    wrapped ? dynamic_cast<PasteFileProcessWindowController*>(wrapped->controller()) : nullptr)
                return found;
        }
        return nullptr;
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    // The watcher's own descriptors are counted: other parts of the process (the desktop's, Qt's) may hold some.
    std::shared_ptr<InotifyFileWatcher> watcher = std::make_shared<InotifyFileWatcher>();
};

TEST_F(PasteWatchWiringUnderXvfb, ClosingTheWindowWhileTheWatchWaitsInAHungMountReturnsAndTheWalkEndsLater) {
    HungMount mount(Paths::home() / "Net");
    if (!mount.ok())
        GTEST_SKIP() << "no FUSE mount here";
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));

    // A copy on the device: its placeholder goes on the pasteboard and the paste watch starts walking home.
    device->clipboard().copyFiles({{"a.txt", "abc"}});
    ASSERT_TRUE(waitFor([&] { return !pasteboard->items().empty(); }));
    ASSERT_TRUE(waitFor([&] { return mount.entered(); })) << "the walk never reached the mount";
    const size_t held = watcher->openDescriptors();
    ASSERT_GT(held, 0u);

    {
        HungMountGuard guard(mount);
        window->window()->close();
        ASSERT_FALSE(guard.returned()) << "closing the window waited for the walk";
    }
    ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }));
    EXPECT_EQ(watcher->openDescriptors(), held) << "the walk still waits in the mount";

    mount.release();
    EXPECT_TRUE(waitFor([&] { return watcher->openDescriptors() < held; }))
        << "the walk did not end after the mount let go";
}

// A paste whose target folder stalls, as a network mount does while its server is away: the program asks for no
// piece it cannot write (one per file under way), and a Stop meanwhile leaves, once the folder answers, nothing more
// written: not the files queued behind the stalled write, not the one under way.
TEST_F(PasteWatchWiringUnderXvfb, APasteStoppedWhileItsFolderStallsWritesNothingMoreOnceTheFolderAnswers) {
    constexpr uint64_t kPiece = 358400;
    // A folder the paste watch takes first, so that the paste is seen however far its walk has come.
    StoppedMount mount(scratch.path() / "disk", Paths::downloads());
    if (!mount.ok())
        GTEST_SKIP() << "no bindfs mount here";
    ControlDeviceProgramWiring::installPasteWindows(delegate);
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    auto& clipboard = window->connectManager()->controlStreamerModel().clipboard();

    // Large files first, so that every file under way has pieces still to come, then many small ones.
    std::vector<SimClipboardFile> files;
    for (int big = 0; big < 6; ++big)
        files.push_back({"big" + std::to_string(big) + ".bin", std::string(8 * 1024 * 1024, char('a' + big))});
    for (int small = 0; small < 300; ++small)
        files.push_back({"small" + std::to_string(small) + ".txt", std::string(1000, 's')});
    device->clipboard().copyFiles(files);
    std::string placeholder;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& item : pasteboard->items()) {
            for (const auto& [type, data] : item.representations) {
                if (type == PasteboardType::fileUrl)
                    placeholder = data;
            }
        }
        return !placeholder.empty();
    })) << "the copy never reached this computer";
    const fs::path offered = *FileTransferFileUntil::filePath(placeholder);
    size_t firstFolders = 0;
    for (const auto& path : ClipboardFileReceiveCopyHelper::watchedPaths()) {
        std::error_code error;
        firstFolders += fs::is_directory(path, error) ? 1 : 0;
    }
    const void* watching = &clipboard.fileReceiveModel().fileHelper();
    ASSERT_TRUE(waitFor([&] { return watcher->watchedFolders(watching) >= firstFolders; }))
        << "the paste watch never took its first folders";
    // The user pastes into the mounted folder, as a file manager does.
    fs::copy_file(offered, mount.path() / offered.filename());

    PasteFileProcessWindowController* progress = nullptr;
    ASSERT_TRUE(waitFor([&] { return (progress = pasteWindow()) != nullptr; }));
    auto& view = progress->contentVC().processView();
    ASSERT_TRUE(waitFor([&] { return view.progressValue() > 0; })) << "no piece was written";

    mount.stop();
    ASSERT_TRUE(waitFor([&] { return mount.waiting().value_or(0) > 0; })) << "nothing of the paste waits in the mount";
    ASSERT_LT(view.progressValue(), 100) << "the paste ended before the folder stalled";

    // What was asked of the device and is not on the disk is held in memory.
    const auto unwritten = [&] {
        uint64_t asked = 0;
        for (const auto& request : device->clipboard().contentsRequests())
            asked += request.requested_len();
        uint64_t written = 0;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(mount.source(), error)) {
            if (entry.is_regular_file(error))
                written += entry.file_size(error);
        }
        return asked > written ? asked - written : 0;
    };
    EXPECT_FALSE(waitFor([&] { return unwritten() > 6 * kPiece; }, 3))
        << unwritten() / kPiece << " pieces held while the folder stalls";

    // Files whole under their names when Stop is pressed; the pasted placeholder goes on its own.
    const auto named = [&] {
        std::map<std::string, uint64_t> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(mount.source(), error)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(".dorvane_"))
                found[name] = entry.file_size(error);
        }
        return found;
    };
    click(&view.stopButton());
    ASSERT_TRUE(waitFor([&] { return pasteWindow() == nullptr; })) << "Stop waited for the folder";
    ASSERT_TRUE(waitFor([&] { return device->clipboard().cancelledTasks().size() == 1; }));
    std::map<std::string, uint64_t> atStop;
    for (const auto& [name, size] : named()) {
        if (!name.ends_with(".downloading"))
            atStop[name] = size;
    }

    mount.resume();
    std::atomic<bool> drained = false;
    clipboard.fileReceiveModel().fileHelper().afterWrites([&] { drained = true; });
    ASSERT_TRUE(waitFor([&] { return drained.load(); })) << "the writes never ended after the folder answered";
    EXPECT_EQ(named(), atStop) << "written after Stop, or a partial file left";
}

// Copies a file as a file manager's paste does: a plain read of the source, a write of the copy.
void copyAsAFileManagerDoes(const fs::path& from, const fs::path& to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(target, 0);
    char buffer[4096];
    for (ssize_t length; (length = ::read(source, buffer, sizeof buffer)) > 0;)
        ASSERT_EQ(::write(target, buffer, size_t(length)), length);
    ::close(target);
    ::close(source);
}

// A paste into a folder the watch does not cover is not seen, but once the copy has read the offered file the paste
// window says so; a paste into a watched folder goes ahead without that notice.
class PasteTargetUnderXvfb : public PasteWatchWiringUnderXvfb, public ::testing::WithParamInterface<bool> {};

TEST_P(PasteTargetUnderXvfb, APasteIntoAnUnwatchedFolderIsToldAndOneIntoAWatchedFolderIsNot) {
    const bool watched = GetParam();
    ControlDeviceProgramWiring::installPasteWindows(delegate);
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    auto& clipboard = window->connectManager()->controlStreamerModel().clipboard();
    auto& model = clipboard.fileReceiveModel();
    const double bound = ClipboardFileReceiveCopyModel::kUnwatchedPasteBound;
    const QString unwatched = QString::fromStdString(Localizable::Paste::File::Unwatched::title());
    // The notice of the unwatched folder on the screen.
    const auto notice = [&]() -> PasteFileProcessWindowController* {
        for (const auto& entry : delegate->pasteFileProcessWindowController) {
            auto* wrapped = dynamic_cast<QtWindowController*>(entry.get());
            auto* found = wrapped ? dynamic_cast<PasteFileProcessWindowController*>(wrapped->controller()) : nullptr;
            if (found && found->window() && found->window()->isVisible() &&
                found->contentVC().processView().titleLabel().stringValue() == unwatched)
                return found;
        }
        return nullptr;
    };

    // Outside the home folder and the disks' folders, or a folder the watch takes first.
    char outsideTemplate[] = "/tmp/velkor-unwatched-XXXXXX";
    ASSERT_NE(::mkdtemp(outsideTemplate), nullptr);
    struct Remove {
        fs::path at;
        ~Remove() {
            std::error_code error;
            fs::remove_all(at, error);
        }
    } remove{outsideTemplate};
    const fs::path target = watched ? Paths::downloads() : fs::path(outsideTemplate);
    fs::create_directories(target);

    device->clipboard().copyFiles({{"a.txt", std::string(1000, 'a')}});
    std::string placeholder;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& item : pasteboard->items()) {
            for (const auto& [type, data] : item.representations) {
                if (type == PasteboardType::fileUrl)
                    placeholder = data;
            }
        }
        return !placeholder.empty();
    })) << "the copy never reached this computer";
    const fs::path offered = *FileTransferFileUntil::filePath(placeholder);
    const void* watching = &model.fileHelper();
    ASSERT_TRUE(waitFor([&] { return watcher->watchedFolders(watching) >= 3; }))
        << "the paste watch never took its first folders";
    copyAsAFileManagerDoes(offered, target / offered.filename());
    ASSERT_TRUE(waitFor([&] { return model.awaitingPaste(); })) << "the read of the offered file went unheard";
    if (watched) {
        ASSERT_TRUE(waitFor([&] { return fs::exists(target / "a.txt"); })) << "the paste did not arrive";
    }
    testLoop().advance(bound / 2);
    EXPECT_EQ(notice(), nullptr) << "told before the watch had its time";
    testLoop().advance(bound);
    ASSERT_TRUE(waitFor([&] { return !model.awaitingPaste(); }));
    if (watched) {
        EXPECT_EQ(notice(), nullptr) << "a paste the watch saw was told as unseen";
        return;
    }
    ASSERT_TRUE(waitFor([&] { return notice() != nullptr; })) << "the paste window never told of the unwatched folder";
    EXPECT_TRUE(device->clipboard().contentsRequests().empty()) << "an unseen paste asked for the files";
}

INSTANTIATE_TEST_SUITE_P(Targets, PasteTargetUnderXvfb, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "watched" : "unwatched";
                         });

// A paste whose disk another program fills part-way (as `fallocate` takes the space a paste is writing into): the
// window shows the no-space reason and keeps it, the device hears the cancel, and no partial file is left, also
// once the removed partials have given their space back to the pieces still under way.
TEST_F(PasteWatchWiringUnderXvfb, APasteWhoseDiskAnotherProgramFillsShowsNoSpaceAndKeepsIt) {
    const fs::path disk = Paths::downloads();
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=24m") != 0)
        GTEST_SKIP() << "no mount here";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    ControlDeviceProgramWiring::installPasteWindows(delegate);
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    auto& clipboard = window->connectManager()->controlStreamerModel().clipboard();

    std::vector<SimClipboardFile> files;
    for (int big = 0; big < 3; ++big)
        files.push_back({"big" + std::to_string(big) + ".bin", std::string(6 * 1024 * 1024, char('a' + big))});
    device->clipboard().copyFiles(files);
    std::string placeholder;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& item : pasteboard->items()) {
            for (const auto& [type, data] : item.representations) {
                if (type == PasteboardType::fileUrl)
                    placeholder = data;
            }
        }
        return !placeholder.empty();
    })) << "the copy never reached this computer";
    const fs::path offered = *FileTransferFileUntil::filePath(placeholder);
    const void* watching = &clipboard.fileReceiveModel().fileHelper();
    ASSERT_TRUE(waitFor([&] { return watcher->watchedFolders(watching) >= 3; }))
        << "the paste watch never took its first folders";
    fs::copy_file(offered, disk / offered.filename());

    PasteFileProcessWindowController* progress = nullptr;
    ASSERT_TRUE(waitFor([&] { return (progress = pasteWindow()) != nullptr; }));
    auto& view = progress->contentVC().processView();
    ASSERT_TRUE(waitFor([&] { return view.progressValue() > 0; })) << "no piece was written";
    // Another program takes what is left of the disk.
    const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(filler, 0);
    // In steps, down to the last page: the paste goes on writing meanwhile.
    off_t taken = 0;
    for (const off_t step : {off_t(1) << 20, off_t(64) << 10, off_t(4) << 10}) {
        while (::posix_fallocate(filler, taken, step) == 0)
            taken += step;
    }
    ::close(filler);
    ASSERT_GT(taken, 0);
    ASSERT_LT(view.progressValue(), 100) << "the paste ended before the disk filled";

    const QString noSpace = QString::fromStdString(Localizable::Paste::File::Error::noSpace());
    ASSERT_TRUE(waitFor([&] { return view.detailLabel().stringValue() == noSpace; })) << "no reason shown";
    ASSERT_TRUE(waitFor([&] { return device->clipboard().cancelledTasks().size() == 1; }));
    // Everything under way ends: the downloads, and the writes behind them.
    ASSERT_TRUE(waitFor([&] { return clipboard.fileReceiveCopyOperationQueue().operationCount() == 0; }));
    std::atomic<bool> drained = false;
    clipboard.fileReceiveModel().fileHelper().afterWrites([&] { drained = true; });
    ASSERT_TRUE(waitFor([&] { return drained.load(); }));
    // What the writes told the main queue comes before this.
    bool told = false;
    DispatchQueue::main().async([&] { told = true; });
    ASSERT_TRUE(waitFor([&] { return told; }));
    EXPECT_EQ(view.detailLabel().stringValue(), noSpace) << "the reason gave way to progress";
    EXPECT_EQ(pasteWindow(), progress) << "the window stays until the user closes it";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(disk)) {
        const std::string name = entry.path().filename().string();
        if (name != "filler" && !name.starts_with(".dorvane_"))
            left.push_back(name);
    }
    EXPECT_TRUE(left.empty()) << left.front();
}

} // namespace
