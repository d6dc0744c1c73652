// A download from a simulated device of the DevService program itself (a child process, as ./run.sh starts it),
// into a file-transfer window opened through the program's wiring: the device's pushes run on DevService's own
// main queue, not on a test's loop.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/FileTransferProgramWiring.h"
#include "AppDelegate/QtShellApplication.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Log/Log.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Platform/KeyValueStore.h"
#include "Platform/Locale.h"
#include "Platform/Preferences.h"
#include "Platform/Reachability.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/fake/FakeSystemLog.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

#ifndef VELKOR_DEVSERVICE_PROGRAM
#define VELKOR_DEVSERVICE_PROGRAM "DevService"
#endif

namespace fs = std::filesystem;

namespace {

constexpr char kDevice[] = "dev-win-01";

class FileTransferUnderDevServiceProgram : public testing::Test {
protected:
    void SetUp() override {
        service.setProgram(VELKOR_DEVSERVICE_PROGRAM);
        service.setArguments({"--port", "0", "--state", QString::fromStdString((scratch.path() / "state.json").string()),
                              "--simulate-devices"});
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start();
        ASSERT_TRUE(service.waitForStarted(10000));
        // The address, the CA file and the device's drive, as the program prints them.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((address.empty() || caFile.empty() || drive.empty()) && std::chrono::steady_clock::now() < until) {
            if (!service.canReadLine() && !service.waitForReadyRead(200))
                continue;
            while (service.canReadLine()) {
                const std::string line = service.readLine().trimmed().toStdString();
                const auto take = [&](const std::string& prefix, std::string& into) {
                    if (line.starts_with(prefix))
                        into = line.substr(prefix.size());
                };
                take("DevService listening on ", address);
                take("CA file: ", caFile);
                take(std::string("Simulated device ") + kDevice + " (", drive);
            }
        }
        const auto at = drive.find(", drive C: at ");
        ASSERT_NE(at, std::string::npos) << drive;
        drive = drive.substr(at + std::string(", drive C: at ").size());
        ASSERT_FALSE(address.empty());
        setenv("VELKOR_SERVICE_URL", address.c_str(), 1);
        setenv("VELKOR_CA_FILE", caFile.c_str(), 1);

        Preferences::setStandard(preferences);
        Locale::setCurrentForTesting(Locale{"en", "US"});
        LogSetup setup;
        setup.logsDirectory = scratch.path() / "Logs";
        setup.systemLog = systemLog;
        Log::setup(setup);
        APIUserSession::install({.token = [] { return std::optional<std::string>("demo-token"); },
                                 .userID = [] { return std::optional<std::string>("10001"); },
                                 .selectedLanguage = [] { return std::string("English"); },
                                 .signOutEverywhere = [] {}});
        setNetworkUp(true);
        Reachability::setProbe([] { return true; });
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        local = scratch.path() / "local";
        fs::create_directories(local);
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kDevice);
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kDevice, local.string()}});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});

        shell = std::make_shared<QtShellApplication>();
        delegate = std::make_shared<AppDelegate>(shell, AppDelegateServices{});
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
        FileTransferProgramWiring::connect(delegate);
    }
    void TearDown() override {
        if (delegate) {
            const auto open = delegate->fileWindowController;
            for (const auto& window : open)
                if (window)
                    window->close();
            (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
            HomeDeviceViewModel::programWindows() = {};
            AppDelegate::setShared(nullptr);
            delegate.reset();
            shell.reset();
        }
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        KeyValueStore::setOpener(nullptr);
        StreamerManager::share().setVerboseLogHandler(nullptr);
        Reachability::setProbe(nullptr);
        APIUserSession::install({});
        Log::shutdown();
        Locale::setCurrentForTesting(std::nullopt);
        Preferences::setStandard(nullptr);
        if (service.state() != QProcess::NotRunning) {
            service.terminate();
            if (!service.waitForFinished(10000))
                service.kill();
        }
    }

    // Real time for the child, the engine and the window; this side's timers follow real time too.
    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        auto last = std::chrono::steady_clock::now();
        const auto until = last + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            QApplication::processEvents();
            const auto now = std::chrono::steady_clock::now();
            testLoop().advance(std::chrono::duration<double>(now - last).count());
            last = now;
            if (testLoop().runUntil(predicate, std::chrono::milliseconds(5)))
                return true;
        }
        QApplication::processEvents();
        return predicate();
    }
    static std::optional<std::size_t> rowNamed(const std::vector<FileTransferModel>& rows, const std::string& name) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        return std::nullopt;
    }
    static std::string readAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    QProcess service;
    std::string address;
    std::string caFile;
    std::string drive;
    ScratchFolder scratch;
    fs::path local;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeSystemLog> systemLog = std::make_shared<FakeSystemLog>();
    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(FileTransferUnderDevServiceProgram, ADownloadFromTheWindowArrivesWhole) {
    std::mt19937 engine(7);
    std::string bytes(204800 * 3 + 17, '\0');
    for (auto& byte : bytes)
        byte = char(engine() & 0xff);
    ScratchFolder::write(fs::path(drive) / "Default" / "report.bin", bytes);

    auto deviceModel = std::make_shared<DeviceModel>();
    deviceModel->deviceID = kDevice;
    ControllerRoomManager::shared().currentSelectDeviceId = kDevice;
    ControllerRoomManager::shared().switchTo(kDevice);
    auto* controller = FileTransferProgramWiring::openFileTransferWindow(
        delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
    ASSERT_NE(controller, nullptr);
    auto& model = *controller->contentVC().viewModel();
    auto& view = controller->contentVC().fileTransferView();
    ASSERT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); })) << [&] {
        std::string lines;
        for (const auto& message : systemLog->messages())
            lines += message + "\n";
        return lines + "---- DevService:\n" + service.readAll().toStdString();
    }();
    model.getRemoteTable("C:\\Default");
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "report.bin").has_value(); }));

    // The row's box ticked, the remote pane's send button pressed.
    const auto row = *rowNamed(model.remoteFileDataSource, "report.bin");
    auto* table = view.remoteTableView;
    table->tableView()->scrollTo(table->tableView()->model()->index(int(row), 0));
    auto* cell = dynamic_cast<FileTransferTableNameCell*>(table->tableView()->viewAtColumn(0, int(row), true));
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell->checkBoxView(), Qt::LeftButton);
    ASSERT_TRUE(view.sentRemoteFilesButton->isEnable());
    QTest::mouseClick(view.sentRemoteFilesButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor(
        [&] {
            return !model.statusFileDataSource.empty() &&
                   model.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::acceptSuccess;
        },
        60));
    EXPECT_EQ(readAll(local / "report.bin"), bytes);
}

} // namespace
