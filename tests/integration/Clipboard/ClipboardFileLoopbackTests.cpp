// Files copied both ways between a control window and a simulated device over loopback: the real window, session,
// engine stand-in, broker and device; the paste seen by the real inotify watch; the progress window drawn offscreen.

#include "Common/Clipboard/Manager/ClipboardPasteWindows.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/ToastUI.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/PasteFile/ViewController/PasteFileProcessWindowController.h"
#include "Module/PasteFile/ViewController/PasteFileProcessWindows.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakePasteboard.h"
#include "Platform/linux/InotifyFileWatcher.h"
#include "Resources/LocalizedTable.h"
#include "tests/integration/Clipboard/ClipboardWindowTest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string pattern(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + size_t(seed) * 7) % 253);
    return bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class ClipboardFileLoopbackTest : public ClipboardWindowTest {
protected:
    void SetUp() override {
        ClipboardWindowTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        fs::create_directories(desktop());
        Pasteboard::setGeneral(pasteboard);
        FileWatcher::setShared(inotify);
        PasteFileProcessWindows::List list;
        list.adopt = [this](PasteFileProcessWindowController* c) { windows.emplace_back(c); };
        list.controllers = [this] {
            std::vector<PasteFileProcessWindowController*> found;
            for (const auto& c : windows)
                found.push_back(c.get());
            return found;
        };
        list.release = [this](uint32_t taskId) { released.push_back(taskId); };
        ClipboardPasteWindows::setShared(std::make_shared<PasteFileProcessWindows>(std::move(list)));
    }
    void TearDown() override {
        ClipboardWindowTest::TearDown();
        ClipboardPasteWindows::setShared(nullptr);
        windows.clear();
        FileWatcher::setShared(nullptr);
        Paths::setRootForTesting({});
    }

    fs::path desktop() const { return scratch.path() / "home" / "Desktop"; }
    // The file URLs on this computer's pasteboard.
    std::vector<std::string> urls() const {
        std::vector<std::string> found;
        for (const auto& item : pasteboard->items()) {
            for (const auto& [type, data] : item.representations) {
                if (type == PasteboardType::fileUrl)
                    found.push_back(data);
            }
        }
        return found;
    }
    // What a file manager does with a paste: copies every file the URL list names into the folder.
    void pasteInto(const fs::path& folder) {
        for (const auto& url : urls())
            fs::copy_file(*FileTransferFileUntil::filePath(url),
                          folder / FileTransferFileUntil::filePath(url)->filename());
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<InotifyFileWatcher> inotify = std::make_shared<InotifyFileWatcher>();
    std::vector<std::unique_ptr<PasteFileProcessWindowController>> windows;
    std::vector<uint32_t> released;
};

TEST_F(ClipboardFileLoopbackTest, FilesCopiedOnTheDeviceArePastedHereByteIdentical) {
    connectAtLevel(2);
    const std::string big = pattern(900001, 1);
    device->clipboard().copyFiles(
        {{"Photos", "", true}, {"Photos/2023/a.jpg", big}, {"b.txt", pattern(1000, 2)}, {"empty.txt", ""}});
    ASSERT_TRUE(waitFor([&] { return urls().size() == 1; }));
    EXPECT_NE(urls()[0].find(".dorvane_dev-w"), std::string::npos);

    pasteInto(desktop());
    ASSERT_TRUE(waitFor([&] { return !released.empty(); }));
    EXPECT_EQ(readFile(desktop() / "Photos/2023/a.jpg"), big);
    EXPECT_EQ(readFile(desktop() / "b.txt"), pattern(1000, 2));
    EXPECT_TRUE(fs::is_regular_file(desktop() / "empty.txt"));
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_FALSE(windows[0]->window()->isVisible()) << "a finished paste closes its window";
    EXPECT_TRUE(device->clipboard().cancelledTasks().empty());
    std::vector<std::pair<uint64_t, uint32_t>> ranges;
    for (const auto& ask : device->clipboard().contentsRequests()) {
        EXPECT_EQ(ask.flags(), 2u);
        if (ask.list_index() == 1)
            ranges.emplace_back(ask.pos_offset(), ask.requested_len());
    }
    EXPECT_THAT(ranges, ::testing::ElementsAre(std::pair<uint64_t, uint32_t>{0, 358400},
                                               std::pair<uint64_t, uint32_t>{358400, 358400},
                                               std::pair<uint64_t, uint32_t>{716800, 183201}));
}

TEST_F(ClipboardFileLoopbackTest, StoppingAPasteCancelsItAtTheDevice) {
    connectAtLevel(2);
    device->clipboard().setWithholdsContents(true);
    device->clipboard().copyFiles({{"big.bin", pattern(800000, 3)}});
    ASSERT_TRUE(waitFor([&] { return urls().size() == 1; }));
    pasteInto(desktop());
    ASSERT_TRUE(waitFor([&] { return !device->clipboard().contentsRequests().empty() && windows.size() == 1; }));
    windows[0]->contentVC();
    windows[0]->window()->close();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().cancelledTasks().size() == 1; }));
    EXPECT_EQ(device->clipboard().cancelledTasks()[0], device->clipboard().contentsRequests()[0].task_id());
}

TEST_F(ClipboardFileLoopbackTest, FilesAndAFolderCopiedHereArePastedOnTheDeviceByteIdentical) {
    const fs::path local = scratch.path() / "local";
    writeFile(local / "a.txt", pattern(5000, 4));
    writeFile(local / "Docs/x/y.txt", pattern(400000, 5));
    writeFile(local / "Docs/.hidden", "h");
    connectAtLevel(2);
    device->clipboard().setPasteFolder(scratch.path() / "device");
    pasteboard->copy(
        {PasteboardItem{{{std::string(PasteboardType::fileUrl), FileTransferFileUntil::fileURL(local / "a.txt")}}},
         PasteboardItem{{{std::string(PasteboardType::fileUrl), FileTransferFileUntil::fileURL(local / "Docs")}}}});
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().pastedFiles().size() == 3; }));
    EXPECT_EQ(readFile(scratch.path() / "device/a.txt"), pattern(5000, 4));
    EXPECT_EQ(readFile(scratch.path() / "device/Docs/x/y.txt"), pattern(400000, 5));
    EXPECT_EQ(readFile(scratch.path() / "device/Docs/.hidden"), "h");
}

TEST_F(ClipboardFileLoopbackTest, AFolderCopiedHereGoesWithItsInFolderLinksAndTheWindowNamesTheLinkLeftOut) {
    const fs::path local = scratch.path() / "local";
    writeFile(local / "secret.txt", "not the user's to send");
    writeFile(local / "Docs/sub/in.txt", pattern(3000, 6));
    fs::create_directory_symlink(local / "Docs/sub", local / "Docs/alias");
    fs::create_symlink(local / "Docs/sub/in.txt", local / "Docs/link.txt");
    fs::create_symlink(local / "secret.txt", local / "Docs/outside");
    connectAtLevel(2);
    device->clipboard().setPasteFolder(scratch.path() / "device");
    pasteboard->copy(
        {PasteboardItem{{{std::string(PasteboardType::fileUrl), FileTransferFileUntil::fileURL(local / "Docs")}}}});
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().pastedFiles().size() == 3; }));
    for (const auto* name : {"Docs/alias/in.txt", "Docs/link.txt", "Docs/sub/in.txt"})
        EXPECT_EQ(readFile(scratch.path() / "device" / name), pattern(3000, 6)) << name;
    EXPECT_FALSE(fs::exists(scratch.path() / "device/Docs/outside"));

    // The control window says what the paste on the device lacks.
    const auto shownToast = [&]() -> ToastUI* {
        auto* back = controller->page()->myToast().toastBackView();
        return back ? back->findChild<ToastUI*>() : nullptr;
    };
    const auto expected = QString::fromStdString(LocalizedTable::formatted("FileTrans.leftOut", "Docs/outside"));
    ASSERT_TRUE(waitFor([&] {
        auto* toast = shownToast();
        return toast && toast->label()->stringValue() == expected;
    }));
    EXPECT_EQ(shownToast()->level(), ToastLevel::haveIconWithWarn);
}

// A folder from an old disk holds a Latin-1 name: the device gets every other file, and the control window names
// the one it did not get.
TEST_F(ClipboardFileLoopbackTest, AFolderCopiedHereWithALatin1NameSendsTheOtherFilesAndTheWindowNamesIt) {
    const fs::path local = scratch.path() / "local";
    writeFile(local / "Old/a.txt", pattern(2000, 7));
    writeFile(local / "Old/caf\xe9.txt", "latin-1");
    writeFile(local / "Old/sub/b.txt", pattern(400000, 8));
    connectAtLevel(2);
    device->clipboard().setPasteFolder(scratch.path() / "device");
    pasteboard->copy(
        {PasteboardItem{{{std::string(PasteboardType::fileUrl), FileTransferFileUntil::fileURL(local / "Old")}}}});
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().pastedFiles().size() == 2; }));
    EXPECT_EQ(readFile(scratch.path() / "device/Old/a.txt"), pattern(2000, 7));
    EXPECT_EQ(readFile(scratch.path() / "device/Old/sub/b.txt"), pattern(400000, 8));

    const auto shownToast = [&]() -> ToastUI* {
        auto* back = controller->page()->myToast().toastBackView();
        return back ? back->findChild<ToastUI*>() : nullptr;
    };
    const auto expected =
        QString::fromStdString(LocalizedTable::formatted("FileTrans.clipboardNotUtf8", "Old/caf\uFFFD.txt"));
    ASSERT_TRUE(waitFor([&] {
        auto* toast = shownToast();
        return toast && toast->label()->stringValue() == expected;
    }));
    EXPECT_EQ(shownToast()->level(), ToastLevel::haveIconWithWarn);
}

TEST_F(ClipboardFileLoopbackTest, AHomeOfFiftyThousandFoldersIsWatchedAndADesktopPasteIsSeen) {
    // A home with source trees: 50 projects of 10 modules of 100 folders each. In memory where the system has a
    // memory file system: on a busy disk, making and removing the folders takes minutes.
    struct MemoryRoot {
        fs::path path;
        ~MemoryRoot() {
            std::error_code error;
            if (!path.empty())
                fs::remove_all(path, error);
        }
    } memory;
    std::string memoryFolder = "/dev/shm/velkor-test-XXXXXX";
    if (fs::is_directory("/dev/shm") && ::mkdtemp(memoryFolder.data())) {
        memory.path = memoryFolder;
        Paths::setRootForTesting(memory.path);
    }
    const fs::path home = Paths::home();
    const fs::path desktop = home / "Desktop";
    fs::create_directories(desktop);
    const fs::path src = home / "src";
    size_t made = 0;
    for (int p = 0; p < 50; ++p) {
        for (int m = 0; m < 10; ++m) {
            for (int d = 0; d < 100; ++d, ++made)
                fs::create_directories(src / ("p" + std::to_string(p)) / ("m" + std::to_string(m)) /
                                       ("d" + std::to_string(d)));
        }
    }
    ASSERT_EQ(made, 50000u);
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    const auto started = Clock::now();
    connectAtLevel(2);
    RecordProperty("connectMs", ms(Clock::now() - started));

    device->clipboard().copyFiles({{"a.txt", pattern(1000, 6)}});
    ASSERT_TRUE(waitFor([&] { return urls().size() == 1; }));
    const auto pasted = Clock::now();
    pasteInto(desktop);
    ASSERT_TRUE(waitFor([&] { return !device->clipboard().contentsRequests().empty(); }));
    const auto seenAfter = Clock::now() - pasted;
    // The walk goes on behind the paste until every folder is watched (or the system's limit stops it).
    const void* owner = &clipboard().fileReceiveModel().fileHelper();
    const bool walked = waitFor([&] { return inotify->watchedFolders(owner) >= made; }, std::chrono::seconds(60));
    testLoop().drain();
    RecordProperty("seenMs", ms(seenAfter));
    RecordProperty("walkMs", ms(Clock::now() - pasted));
    RecordProperty("watchedFolders", std::to_string(inotify->watchedFolders(owner)));

    EXPECT_TRUE(walked || std::any_of(windows.begin(), windows.end(),
                                      [](const auto& w) { return w->input() && w->input()->taskId == 0; }))
        << "either the whole home is watched or its limit was shown";
    ASSERT_TRUE(
        waitFor([&] { return std::count_if(released.begin(), released.end(), [](uint32_t id) { return id; }); }));
    EXPECT_EQ(readFile(desktop / "a.txt"), pattern(1000, 6));
}

} // namespace
