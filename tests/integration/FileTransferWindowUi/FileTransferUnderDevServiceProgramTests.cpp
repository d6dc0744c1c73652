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
#include "Platform/linux/QuitSignals.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

#ifndef VELKOR_DEVSERVICE_PROGRAM
// Used when the build defines no path. A bare name makes QProcess look the program up in PATH.
#define VELKOR_DEVSERVICE_PROGRAM "DevService"
#endif

namespace fs = std::filesystem;

namespace {

// Also part of the output line that start() looks for, and the key under which the stored list and
// local path are kept.
constexpr char kDevice[] = "dev-win-01";

// One DevService program serves every test of the process: the program reads the service's address and CA file
// once per process, as it reads them once per start.
struct DevServiceProgram {
    QProcess process;
    // Holds the child's state file. The destructor's body ends the child before this member is
    // destroyed.
    ScratchFolder scratch;
    std::string address;
    std::string caFile;
    std::string drive;

    // Empty when it started and printed where it listens; else what went wrong.
    std::string start() {
        // Waits in two stages, for the process to run and then for the lines it prints. A failure
        // comes back as text, so the caller decides how to report it.
        process.setProgram(VELKOR_DEVSERVICE_PROGRAM);
        // Port 0 names no fixed port, so the address can only be learned from what the child
        // prints.
        process.setArguments({"--port", "0", "--state",
                              QString::fromStdString((scratch.path() / "state.json").string()), "--simulate-devices"});
        // The child's stderr goes straight to the test's own stderr. Only stdout is buffered here,
        // so the parsing below never meets error output.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        if (!process.waitForStarted(10000))
            return "DevService did not start";
        // The address, the CA file and the device's drive, as the program prints them.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Ends early once the three values are there. The short waits inside let the deadline be
        // checked several times a second.
        while ((address.empty() || caFile.empty() || drive.empty()) && std::chrono::steady_clock::now() < until) {
            // A whole line already buffered is read without waiting for new data. If only half a
            // line has come, the inner loop finds nothing and the next pass waits for the rest.
            if (!process.canReadLine() && !process.waitForReadyRead(200))
                continue;
            while (process.canReadLine()) {
                const std::string line = process.readLine().trimmed().toStdString();
                // Keeps what follows the prefix and leaves the target alone on other lines, so one
                // line can be offered to the three calls in turn.
                const auto take = [&](const std::string& prefix, std::string& into) {
                    if (line.starts_with(prefix))
                        into = line.substr(prefix.size());
                };
                take("DevService listening on ", address);
                take("CA file: ", caFile);
                // The prefix reads "Simulated device dev-win-01 (". The rest of the line goes into
                // drive and is cut down to the path after the loop.
                take(std::string("Simulated device ") + kDevice + " (", drive);
            }
        }
        // An empty drive finds nothing either, so running out of time is reported by the same
        // branch as a line of another shape.
        const auto at = drive.find(", drive C: at ");
        if (at == std::string::npos || address.empty())
            return "DevService printed no address or drive: " + drive;
        // For example, "Name, drive C: at /tmp/d" becomes "/tmp/d": the path runs to the end of
        // the line.
        drive = drive.substr(at + std::string(", drive C: at ").size());
        return {};
    }

    // Asks the child to end and gives it ten seconds before killing it. QProcess's own destructor
    // then waits until the process is gone.
    ~DevServiceProgram() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(10000))
                process.kill();
        }
    }
};

// The child process is shared by the suite, while stores, log, shell and delegate are new for each
// test. SetUp installs them in process-wide singletons and TearDown takes them out again, so a
// hook added to one needs its counterpart in the other.
class FileTransferUnderDevServiceProgram : public testing::Test {
protected:
    static void SetUpTestSuite() {
        program = std::make_unique<DevServiceProgram>();
        // A failed start is only kept as text here; SetUp then fails each test with that reason.
        startFailure = program->start();
        if (startFailure.empty()) {
            // The last argument replaces a value already in the environment, so the tests reach
            // this child and not a service named by the shell.
            setenv("VELKOR_SERVICE_URL", program->address.c_str(), 1);
            setenv("VELKOR_CA_FILE", program->caFile.c_str(), 1);
        }
    }
    // Ends the child here, not during the destruction of statics at process exit.
    static void TearDownTestSuite() { program.reset(); }

    void SetUp() override {
        // A failure leaves SetUp before the delegate exists. TearDown still runs then, which is
        // why it checks the delegate first.
        ASSERT_TRUE(startFailure.empty()) << startFailure;
        drive = program->drive;
        Preferences::setStandard(preferences);
        Locale::setCurrentForTesting(Locale{"en", "US"});
        LogSetup setup;
        setup.logsDirectory = scratch.path() / "Logs";
        // The fake keeps the messages, and downloadFromTheWindow prints them when the device's
        // listing does not come.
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
        // One fake store per id, kept in the fixture: opening an id again gives the same store
        // with its earlier values. This is how a list stored before the simulated restart can be
        // read after it. The lambda holds this fixture's pointer, so TearDown must remove it.
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        local = scratch.path() / "local";
        fs::create_directories(local);
        // The shared manager outlives a test. Starting from an empty list makes row 0 of the
        // status list the download that the test itself started.
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kDevice);
        // The window's local pane opens at this folder, so downloads land where the tests read
        // them.
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kDevice, local.string()}});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});

        shell = std::make_shared<QtShellApplication>();
        // The delegate is made on the shell and becomes the shared one before the wirings connect
        // to it.
        delegate = std::make_shared<AppDelegate>(shell, AppDelegateServices{});
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
        FileTransferProgramWiring::connect(delegate);
    }
    void TearDown() override {
        if (delegate) {
            // A copy, because closing a window takes it out of the delegate's own list while this
            // loop runs.
            const auto open = delegate->fileWindowController;
            for (const auto& window : open)
                if (window)
                    window->close();
            (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
            // Emptied while the delegate still lives, so nothing registered there outlasts it into
            // the next test.
            HomeDeviceViewModel::programWindows() = {};
            AppDelegate::setShared(nullptr);
            delegate.reset();
            shell.reset();
        }
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        // From here no store can be opened through the lambda that points at this fixture.
        KeyValueStore::setOpener(nullptr);
        StreamerManager::share().setVerboseLogHandler(nullptr);
        Reachability::setProbe(nullptr);
        APIUserSession::install({});
        Log::shutdown();
        Locale::setCurrentForTesting(std::nullopt);
        Preferences::setStandard(nullptr);
    }

    // Real time for the child, the engine and the window; this side's timers follow real time too.
    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        // Each pass handles Qt's events, moves the test loop's clock by the real time since the
        // last pass, then runs that loop for up to 5 ms. A pass that took 20 ms moves the clock by
        // 0.02 s.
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
        // One last look after the deadline, so a condition met during the final pass still counts.
        QApplication::processEvents();
        return predicate();
    }
    // Gives the first match. An empty result means the name is not listed, which the waits take as
    // "not yet".
    static std::optional<std::size_t> rowNamed(const std::vector<FileTransferModel>& rows, const std::string& name) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        return std::nullopt;
    }
    static std::string randomBytes(std::size_t size) {
        // The fixed seed gives the same bytes in every run, so a mismatch can be repeated.
        std::mt19937 engine(7);
        std::string bytes(size, '\0');
        for (auto& byte : bytes)
            byte = char(engine() & 0xff);
        return bytes;
    }
    // It returns a value, so it can use EXPECT but not ASSERT; callers check HasFailure() right
    // after it. The reference belongs to the opened window's view model and must not be used once
    // that window has closed.
    FileTransferViewModel& downloadFromTheWindow(const std::string& name, const std::string& bytes);
    static std::string readAll(const fs::path& path) {
        // A file that cannot be opened reads as an empty string, so a missing download shows up as
        // a content mismatch.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Static, because SetUpTestSuite runs before any fixture object exists.
    static inline std::unique_ptr<DevServiceProgram> program;
    static inline std::string startFailure;
    std::string drive;
    ScratchFolder scratch;
    fs::path local;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeSystemLog> systemLog = std::make_shared<FakeSystemLog>();
    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
};

// The device's file in a window opened as the program opens it, its row ticked and the remote pane's send button
// pressed.
FileTransferViewModel& FileTransferUnderDevServiceProgram::downloadFromTheWindow(const std::string& name,
                                                                                 const std::string& bytes) {
    // Written directly into the folder behind the device's drive C, before the window opens. With
    // the drive at "/tmp/d", report.bin becomes "/tmp/d/Default/report.bin" here and
    // C:\Default\report.bin in the remote pane.
    ScratchFolder::write(fs::path(drive) / "Default" / name, bytes);
    auto deviceModel = std::make_shared<DeviceModel>();
    deviceModel->deviceID = kDevice;
    ControllerRoomManager::shared().currentSelectDeviceId = kDevice;
    ControllerRoomManager::shared().switchTo(kDevice);
    auto* controller = FileTransferProgramWiring::openFileTransferWindow(
        delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
    EXPECT_NE(controller, nullptr);
    auto& model = *controller->contentVC().viewModel();
    auto& view = controller->contentVC().fileTransferView();
    // A first listing shows that the device answers. The lambda runs only on failure and joins
    // this side's log with the child's unread stdout.
    EXPECT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); })) << [&] {
        std::string lines;
        for (const auto& message : systemLog->messages())
            lines += message + "\n";
        return lines + "---- DevService:\n" + program->process.readAll().toStdString();
    }();
    model.getRemoteTable("C:\\Default");
    // The earlier listing may still be shown after the request, so the wait is for the file's own
    // row and not just for rows.
    EXPECT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, name).has_value(); }));
    const auto row = rowNamed(model.remoteFileDataSource, name).value_or(0);
    auto* table = view.remoteTableView;
    // The row is brought into view before its cell is fetched and clicked.
    table->tableView()->scrollTo(table->tableView()->model()->index(int(row), 0));
    // Null both when there is no cell and when it is of another type.
    auto* cell = dynamic_cast<FileTransferTableNameCell*>(table->tableView()->viewAtColumn(0, int(row), true));
    EXPECT_NE(cell, nullptr);
    if (cell)
        QTest::mouseClick(cell->checkBoxView(), Qt::LeftButton);
    // Checked without a wait: the tick has to switch the button on within the click itself.
    EXPECT_TRUE(view.sentRemoteFilesButton->isEnable());
    QTest::mouseClick(view.sentRemoteFilesButton, Qt::LeftButton);
    return model;
}

TEST_F(FileTransferUnderDevServiceProgram, ADownloadFromTheWindowArrivesWhole) {
    // 614,417 bytes, so the size is not a multiple of 204,800 and the file ends in a remainder of
    // 17 bytes.
    const std::string bytes = randomBytes(204800 * 3 + 17);
    auto& model = downloadFromTheWindow("report.bin", bytes);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitFor(
        [&] {
            // The row appears some time after the click, so the list is checked for being empty
            // before its first entry is read.
            return !model.statusFileDataSource.empty() &&
                   model.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::acceptSuccess;
        },
        60));
    EXPECT_EQ(readAll(local / "report.bin"), bytes);
}

// A crash right after a transfer ended must not bring it back as paused: the stored list says finished while the
// window is still open.
TEST_F(FileTransferUnderDevServiceProgram, AFinishedDownloadIsStoredAsFinishedBeforeTheWindowCloses) {
    auto& model = downloadFromTheWindow("finished.bin", randomBytes(204800 + 5));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitFor(
        [&] {
            return !model.statusFileDataSource.empty() &&
                   model.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::acceptSuccess;
        },
        60));
    // The window is still open, so the stored state read next cannot come from its closing.
    ASSERT_EQ(delegate->fileWindowController.size(), 1u);
    const auto stored =
        FileTransferStoreManager::shared().getModels<FileTransferStatusListModel>(std::nullopt, kDevice);
    // Fatal, since the next lines read the first entry.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "finished.bin");
    EXPECT_EQ(stored[0].status.state, FileTransferStatusModel::Case::acceptSuccess);
}

// SIGTERM while a download runs with its window open: the program's quit ends the event loop whatever the window
// would ask, and the list it stored brings the download back at the next start, where it finishes.
TEST_F(FileTransferUnderDevServiceProgram, SIGTERMDuringADownloadEndsTheProgramAndTheNextStartResumesIt) {
    // 100,663,296 bytes, large enough for the download to be still running when the signal comes.
    const std::string bytes = randomBytes(std::size_t(96) << 20);
    QuitSignals quitSignals([shell = shell] { shell->terminate(); });
    // Without an installed handler, the SIGTERM sent below would end the test process itself.
    ASSERT_TRUE(quitSignals.isInstalled());
    shell->setDelegate(delegate);
    auto& model = downloadFromTheWindow("big.bin", bytes);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitFor(
        [&] {
            return !model.statusFileDataSource.empty() &&
                   model.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::progress;
        },
        60));

    // A bound far beyond the quit's own two seconds: only a quit that never ends trips it.
    bool stuck = false;
    QTimer guard;
    guard.setSingleShot(true);
    // Exit code 1 also makes exec() return something other than 0, so a stuck quit fails the check
    // there as well as the one on the flag.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    guard.start(30000);
    // The main queue runs inside the toolkit's loop, as the program's driver runs it.
    QTimer pump;
    auto last = std::chrono::steady_clock::now();
    // waitFor does not run during exec(), so this timer passes the elapsed real time on to the
    // test loop. Without it, this side's timers would stand still while the quit waits on them.
    QObject::connect(&pump, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        testLoop().advance(std::chrono::duration<double>(now - last).count());
        last = now;
    });
    pump.start(5);
    // Queued now but fired by the running loop. A quit before exec() would have no event loop to
    // end.
    QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    EXPECT_EQ(QApplication::exec(), 0);
    guard.stop();
    // Stopped before waitFor takes over the clock; otherwise its processEvents() would fire this
    // timer and count the same time twice.
    pump.stop();
    ASSERT_FALSE(stuck) << "the quit did not end the program";
    // Windows still on screen after the quit are closed by hand, so the old delegate holds none
    // when the next start is played.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            widget->close();
    ASSERT_TRUE(waitFor([&] { return delegate->fileWindowController.empty(); }));
    // A file not there yet reads as 0 bytes and passes; only a complete one stops the test.
    ASSERT_LT(readAll(local / "big.bin").size(), bytes.size()) << "finished before the quit: the test shows nothing";

    // The next start: a new program state, the device's window opened again.
    delegate->applicationWillTerminate();
    AppDelegate::setShared(nullptr);
    // The shell and the fixture's stores stay, but the delegate is new. What the new window knows
    // of the download has to come from the stored list.
    delegate = std::make_shared<AppDelegate>(shell, AppDelegateServices{});
    AppDelegate::setShared(delegate);
    shell->setDelegate(delegate);
    ControlDeviceProgramWiring::connect(delegate);
    FileTransferProgramWiring::connect(delegate);
    auto deviceModel = std::make_shared<DeviceModel>();
    deviceModel->deviceID = kDevice;
    auto* reopened = FileTransferProgramWiring::openFileTransferWindow(
        delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
    ASSERT_NE(reopened, nullptr);
    auto& next = *reopened->contentVC().viewModel();
    // Nothing is clicked after the reopening, so the download has to go on by itself. The longer
    // bound leaves time for the rest of the 96 MiB.
    ASSERT_TRUE(waitFor(
        [&] {
            return !next.statusFileDataSource.empty() &&
                   next.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::acceptSuccess;
        },
        180));
    // Compares the whole file, so a gap or an overlap where the resumed part joins the earlier one
    // would show.
    EXPECT_EQ(readAll(local / "big.bin"), bytes);
}

} // namespace
