// A program process for the kill-and-restart test of the file-transfer window: it opens the device's window through
// the program's own wiring, its task list kept in a key-value store on disk, against the DevService program whose
// address the parent hands down in the environment. It reports on standard output as it goes:
//   "bytes N"  the download's bytes on disk, about every 20 ms while it runs
//   "done" / "failed S"  how the download ended (S: the row's state)
// Usage: filetransfer_window_child <store folder> <local folder> download <name>   starts a download of the name
//        filetransfer_window_child <store folder> <local folder> restore           waits for the restored one

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/FileTransferProgramWiring.h"
#include "AppDelegate/QtShellApplication.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Platform/Locale.h"
#include "Platform/Preferences.h"
#include "Platform/ProgramExit.h"
#include "Platform/Reachability.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/fake/FakeSystemLog.h"
#include "Platform/linux/LmdbEnvironment.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <openssl/crypto.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char kDevice[] = "dev-win-01";

// Whole lines, straight to the pipe: the parent may kill this process at any moment.
void report(const std::string& line) {
    const std::string text = line + "\n";
    (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

// Real time for the engine, the window and the main queue.
bool waitFor(const std::function<bool()>& predicate, int seconds, const std::function<void()>& tick = nullptr) {
    auto last = std::chrono::steady_clock::now();
    const auto until = last + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        QApplication::processEvents();
        const auto now = std::chrono::steady_clock::now();
        testLoop().advance(std::chrono::duration<double>(now - last).count());
        last = now;
        if (testLoop().runUntil(predicate, std::chrono::milliseconds(5)))
            return true;
        if (tick)
            tick();
    }
    return predicate();
}

std::optional<std::size_t> rowNamed(const std::vector<FileTransferModel>& rows, const std::string& name) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return i;
    return std::nullopt;
}

uint64_t bytesOnDisk(const fs::path& folder) {
    uint64_t total = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            total += it->file_size(error);
    return total;
}

// The program's quit: the windows close, the engine is released on the termination's own queue, the termination's
// last steps run, and work nobody waits for stops touching the program.
void endAsTheProgramDoes(QtShellApplication& shell, AppDelegate& delegate) {
    bool quit = false;
    shell.quitApplication = [&quit] { quit = true; };
    shell.terminate();
    if (!waitFor([&] { return quit; }, 30))
        report("failed quit");
    delegate.applicationWillTerminate();
    ProgramExit::begin();
}

int download(const std::shared_ptr<AppDelegate>& delegate, const fs::path& local, const std::string& mode,
             const std::string& name) {
    ControlDeviceProgramWiring::connect(delegate);
    FileTransferProgramWiring::connect(delegate);
    KeyValueStorageManager::shared().fileTransLocalPath.set({{kDevice, local.string()}});
    auto deviceModel = std::make_shared<DeviceModel>();
    deviceModel->deviceID = kDevice;
    ControllerRoomManager::shared().currentSelectDeviceId = kDevice;
    ControllerRoomManager::shared().switchTo(kDevice);
    auto* controller = FileTransferProgramWiring::openFileTransferWindow(
        delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
    if (!controller) {
        report("failed window");
        return 1;
    }
    auto& model = *controller->contentVC().viewModel();
    if (!waitFor([&] { return !model.remoteFileDataSource.empty(); }, 60)) {
        report("failed connect");
        return 1;
    }
    if (mode == "download") {
        model.getRemoteTable("C:\\Default");
        if (!waitFor([&] { return rowNamed(model.remoteFileDataSource, name).has_value(); }, 30)) {
            report("failed listing");
            return 1;
        }
        // The row ticked in the remote table, then the pane's send button.
        controller->contentVC().fileTransferView().remoteTableView->selectRow(
            *rowNamed(model.remoteFileDataSource, name));
        model.tapRemoteSentButton();
    }
    using Case = FileTransferStatusModel::Case;
    const auto ended = [&] {
        return !model.statusFileDataSource.empty() &&
               (model.statusFileDataSource[0].status.state == Case::acceptSuccess ||
                model.statusFileDataSource[0].status.state == Case::failed);
    };
    auto lastReport = std::chrono::steady_clock::now();
    (void)waitFor(ended, 300, [&] {
        if (std::chrono::steady_clock::now() - lastReport < std::chrono::milliseconds(20))
            return;
        lastReport = std::chrono::steady_clock::now();
        report("bytes " + std::to_string(bytesOnDisk(local)));
    });
    if (!ended()) {
        report("failed timeout");
        return 1;
    }
    const bool done = model.statusFileDataSource[0].status.state == Case::acceptSuccess;
    report(done ? "done" : "failed " + model.statusFileDataSource[0].status.reason.value_or("-"));
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installFreshTestLoop();
    const fs::path store = argv[1];
    const fs::path local = argv[2];
    const std::string mode = argv[3];
    auto preferences = std::make_shared<FakePreferences>();
    Preferences::setStandard(preferences);
    Locale::setCurrentForTesting(Locale{"en", "US"});
    LogSetup setup;
    setup.logsDirectory = store.parent_path() / "Logs";
    setup.systemLog = std::make_shared<FakeSystemLog>();
    Log::setup(setup);
    if (!LmdbEnvironment::initialize(store)) {
        report("failed store");
        return 1;
    }
    APIUserSession::install({.token = [] { return std::optional<std::string>("demo-token"); },
                             .userID = [] { return std::optional<std::string>("10001"); },
                             .selectedLanguage = [] { return std::string("English"); },
                             .signOutEverywhere = [] {}});
    setNetworkUp(true);
    Reachability::setProbe([] { return true; });
    StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
    auto shell = std::make_shared<QtShellApplication>();
    AppDelegateServices services;
    services.engine.deleteSelf = [] { return StreamerManager::share().deleteSelf(); };
    auto delegate = std::make_shared<AppDelegate>(shell, std::move(services));
    AppDelegate::setShared(delegate);
    shell->setDelegate(delegate);
    const int status = download(delegate, local, mode, argc > 4 ? argv[4] : "");
    endAsTheProgramDoes(*shell, *delegate);
    AppDelegate::setShared(nullptr);
    releaseTestLoop();
    return status;
}
