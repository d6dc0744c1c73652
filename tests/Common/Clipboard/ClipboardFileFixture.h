#pragma once

#include "Common/Clipboard/Manager/ClipboardPasteWindows.h"
#include "Common/Helper/NotificationNames.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeFileWatcher.h"
#include "tests/Common/Clipboard/ClipboardManagerFixture.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <sstream>

// Paste windows that record what the managers ask of them; closing one posts its close like the real window.
class RecordingPasteWindows final : public ClipboardPasteWindows {
public:
    void show(const ClipboardFileReceiveCopyTaskData& input) override { shown.push_back(input); }
    void updateProcess(uint32_t, const ClipboardFileReceiveCopyTaskProcessData& data) override {
        progress.push_back(data);
    }
    void updateResult(uint32_t, ClipboardFileReceiveCopyState state) override { results.push_back(state); }
    void close(uint32_t taskId) override {
        closed.push_back(taskId);
        NotificationCenter::defaultCenter().post(NotificationName::pasteFileProcessWindowClose, nullptr,
                                                 {{"taskID", taskId}});
    }
    void closeDevice(const std::string& deviceId) override { closedDevices.push_back(deviceId); }
    void remove(uint32_t taskId) override { removed.push_back(taskId); }
    void showWatchLimited(const std::string& deviceId) override { limitedDevices.push_back(deviceId); }
    void showPasteUnwatched(const std::string& deviceId) override { unwatchedDevices.push_back(deviceId); }

    std::vector<ClipboardFileReceiveCopyTaskData> shown;
    std::vector<ClipboardFileReceiveCopyTaskProcessData> progress;
    std::vector<ClipboardFileReceiveCopyState> results;
    std::vector<uint32_t> closed;
    std::vector<std::string> closedDevices;
    std::vector<uint32_t> removed;
    std::vector<std::string> limitedDevices;
    std::vector<std::string> unwatchedDevices;
};

// A manager at clipboard level 2 whose folders (home, program data) live in a scratch folder, with a file watcher
// the test drives and paste windows that record.
class ClipboardFileFixture : public ClipboardManagerFixture {
protected:
    void SetUp() override {
        Paths::setRootForTesting(scratch.path());
        std::filesystem::create_directories(home() / "Desktop");
        FileWatcher::setShared(watcher);
        ClipboardPasteWindows::setShared(windows);
        ClipboardManagerFixture::SetUp();
        session->setLevel(2);
    }
    void TearDown() override {
        manager.reset();
        testLoop().drain();
        ClipboardPasteWindows::setShared(nullptr);
        FileWatcher::setShared(nullptr);
        Paths::setRootForTesting({});
    }

    std::filesystem::path home() const { return scratch.path() / "home"; }
    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static std::string pattern(size_t size, int seed = 0) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = char((i * 31 + size_t(seed)) % 251);
        return bytes;
    }
    // Runs the main loop until the condition holds; file work finishes on the write queue.
    static bool until(const std::function<bool()>& condition) { return testLoop().runUntil(condition); }

    ScratchFolder scratch;
    std::shared_ptr<FakeFileWatcher> watcher = std::make_shared<FakeFileWatcher>();
    std::shared_ptr<RecordingPasteWindows> windows = std::make_shared<RecordingPasteWindows>();
};
