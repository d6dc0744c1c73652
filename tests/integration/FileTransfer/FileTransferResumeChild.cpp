// A client process for the kill-and-restore test: it restores the first stored transfer record of the device,
// connects through DevService (its address comes from the parent's environment) and runs the task to its end,
// reporting on standard output as it goes:
//   "bytes N"            the task's transferred bytes, after each progress report
//   "done" / "failed D C" how the task ended
// Usage: filetransfer_resume_child <store folder>

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"
#include "Platform/Locale.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/linux/LmdbEnvironment.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/FileTransfer/FileTransferWindowDoubles.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <openssl/crypto.h>
#include <unistd.h>

using namespace FileTransferWindowDoubles;

namespace {

// Whole lines, straight to the pipe: the parent may kill this process at any moment.
void report(const std::string& line) {
    const std::string text = line + "\n";
    (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

// What the window does with a stored record when it opens again.
FileTransferGrouInfo restoredTask(const FileTransferStatusListModel& record) {
    FileTransferGrouInfo task;
    task.transferIndex = record.index;
    task.uuidString = record.uuidSting;
    task.url = record.transferUrl;
    task.totalBytes = record.totalByte;
    task.transferedBytes = record.lastTransferedByte;
    task.conflictStrategy = record.conflictStrategy;
    std::vector<FileTransferOperationFileInfo> files;
    for (const auto& stored : record.fileInfos.value_or(std::vector<std::shared_ptr<FileTransferGroupFileInfo>>{})) {
        FileTransferOperationFileInfo file;
        file.url = stored->url;
        file.localUrl = stored->localUrl;
        file.fileInfo.set_rel_path(stored->relPath);
        file.fileInfo.set_size(stored->size);
        file.fileInfo.set_modified_time(stored->modifiedTime);
        files.push_back(std::move(file));
    }
    task.fileInfos = std::move(files);
    if (record.transferType == FileTransferListType::remote) {
        task.resumPoint = record.lastTransferedByte;
        task.localDocumentsPath = record.acceptPath;
    } else {
        task.uploadTargetPath = record.acceptPath;
    }
    return task;
}

bool pumpUntil(const std::function<bool()>& predicate, double step) {
    for (int i = 0; i < 200000; ++i) {
        testLoop().advance(step);
        if (testLoop().runUntil(predicate, std::chrono::milliseconds(2)))
            return true;
    }
    return false;
}

int run(const fs::path& storeFolder) {
    auto environment = LmdbEnvironment::open(storeFolder);
    if (!environment) {
        report("failed store 0");
        return 1;
    }
    FileTransferStoreManager store([environment](const std::string& id) { return environment->store(id); },
                                   [] { return std::optional<std::string>("10001"); });
    const auto records = store.getModels<FileTransferStatusListModel>(std::nullopt, kDevice);
    if (records.empty()) {
        report("failed record 0");
        return 1;
    }
    const FileTransferStatusListModel& record = records.front();

    auto model = std::make_shared<WindowModel>();
    auto view = std::make_shared<WindowView>();
    model->makeManagers();
    view->model = model;
    model->onProgress = [](int64_t, uint64_t bytes) { report("bytes " + std::to_string(bytes)); };

    auto room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
    auto manager = startSession(*model, view, room);
    if (!pumpUntil([&] { return manager->controlStreamerModel().pbRpcManager().isReady(); }, 0.1)) {
        report("failed connect 0");
        return 1;
    }

    auto& direction = record.transferType == FileTransferListType::remote ? *model->download : *model->upload;
    direction.addTransferTaskGroup({restoredTask(record)});
    const bool ended = pumpUntil([&] { return !model->completed.empty() || !model->failures.empty(); }, 0.002);
    if (!ended)
        report("failed timeout 0");
    else if (!model->failures.empty())
        report("failed " + model->failures[0].first + " " + std::to_string(model->failures[0].second));
    else
        report("done");
    manager->removeSelfAndTerminal(false);
    room->exitRoom("child over");
    (void)testLoop().runUntil([&] { return !manager->isConnecting.value(); }, std::chrono::seconds(5));
    return ended && model->failures.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    installFreshTestLoop();
    auto preferences = std::make_shared<FakePreferences>();
    Preferences::setStandard(preferences);
    Locale::setCurrentForTesting(Locale{"en", "US"});
    APIUserSession::install({.token = [] { return std::optional<std::string>("demo-token"); },
                             .userID = [] { return std::optional<std::string>("10001"); },
                             .selectedLanguage = [] { return std::string("English"); },
                             .signOutEverywhere = [] {}});
    setNetworkUp(true);
    StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
    const int status = run(argv[1]);
    // The engine's threads may still be winding down; the parent only needs the lines above.
    std::_Exit(status);
}
