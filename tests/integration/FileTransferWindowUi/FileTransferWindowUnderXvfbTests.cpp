// A file-transfer window on a private X server, opened as the program opens it, against the engine stand-in,
// DevService and a simulated device with its file system, clicked with XTest. A screenshot of the window goes to
// VELKOR_SCREENSHOT_DIR, else to the build folder.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferTableLoadingView.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferStatusList.h"
#include "Module/FileTransfer/View/FileTransferStatusTableModel.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferShellWindowController.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Module/FileTransfer/Window/FileTransferWindowOpening.h"
#include "Platform/KeyValueStore.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Quarn/quarn.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"
#include "tests/support/ScratchFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <random>
#include <sstream>

#ifndef VELKOR_BUILD_FOLDER
#define VELKOR_BUILD_FOLDER "."
#endif

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new XvfbApplication());

constexpr char kDevice[] = "dev-win-01";

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = char(engine() & 0xff);
    return bytes;
}

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

[[maybe_unused]] std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class FileTransferWindowUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!XvfbApplication::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        signIn();
        setNetworkUp(true);
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        x11 = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        local = scratch.path() / "local";
        fs::create_directories(local);
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kDevice);
        // Each test starts at the remote root with this local folder, whatever the last window kept.
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kDevice, local.string()}});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});

        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
    }
    void TearDown() override {
        if (!XvfbApplication::application)
            return;
        for (const auto& entry : windows)
            entry->close();
        (void)waitFor([&] { return windows.empty(); }, 20);
        settle();
        released.clear();
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        if (x11)
            XCloseDisplay(x11);
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        KeyValueStore::setOpener(nullptr);
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Real time for the X server, the engine and the device; the manual clock moves on in small steps, so the
    // device's block timers and the list's refresh run.
    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        const auto check = [&] {
            QApplication::processEvents();
            return predicate();
        };
        while (std::chrono::steady_clock::now() < until) {
            testLoop().advance(0.01);
            if (testLoop().runUntil(check, std::chrono::milliseconds(3)))
                return true;
        }
        return check();
    }
    static void settle(int milliseconds = 300) { XvfbApplication::settle(milliseconds); }

    // Opens the device's window the way the pages do.
    FileTransferWindowController* open() {
        if (!room)
            room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        ConnectDeviceInput input;
        input.roomManager = room;
        input.deviceId = kDevice;
        input.deviceInfo = std::make_shared<DeviceModel>();
        input.deviceInfo->deviceID = kDevice;
        input.deviceInfo->alias = "Lab Desktop";
        input.localDeviceInfo = std::make_shared<DeviceModel>();
        input.localDeviceInfo->alias = "This Computer";
        FileTransferWindowProgram program;
        program.removeWindow = [this](FileTransferWindowController* leaving) {
            for (auto it = windows.begin(); it != windows.end(); ++it) {
                auto* entry = dynamic_cast<FileTransferShellWindowController*>(it->get());
                if (entry && entry->controller() == leaving) {
                    released.push_back(*it);
                    windows.erase(it);
                    return;
                }
            }
        };
        return FileTransferWindowOpening::open(windows, input, program);
    }
    FileTransferViewModel& modelOf(FileTransferWindowController* controller) {
        return *controller->contentVC().viewModel();
    }
    // Waits for the device's first reports: the echo answer, then the drive list of the remote root.
    void waitForDrives(FileTransferWindowController* controller) {
        ASSERT_TRUE(waitFor([&] {
            auto& model = modelOf(controller);
            return model.currentRemotePath() == ":/" && !model.remoteFileDataSource.empty();
        }));
    }
    // The row of the name in a list, if any.
    static std::optional<std::size_t> rowNamed(const std::vector<FileTransferModel>& rows, const std::string& name) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        return std::nullopt;
    }
    // A real click at a point of the widget, through the X server.
    void clickAt(QWidget* widget, QPoint point, int clicks = 1) {
        const QPoint global = widget->mapToGlobal(point);
        XTestFakeMotionEvent(x11, -1, global.x(), global.y(), CurrentTime);
        XFlush(x11);
        settle(100);
        for (int i = 0; i < clicks; ++i) {
            XTestFakeButtonEvent(x11, 1, True, CurrentTime);
            XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        }
        XFlush(x11);
        settle(150);
    }
    void click(QWidget* widget) { clickAt(widget, widget->rect().center()); }
    // The row of a name in a pane's table: a double click on its date column, or a click on its check box.
    std::optional<QModelIndex> indexOf(FileTransferTableView* table, const std::vector<FileTransferModel>& rows,
                                       const std::string& name, int column) {
        const auto row = rowNamed(rows, name);
        if (!row)
            return std::nullopt;
        auto* grid = table->tableView();
        const QModelIndex index = grid->model()->index(int(*row), column);
        grid->scrollTo(index);
        settle(100);
        return index;
    }
    void doubleClickRow(FileTransferTableView* table, const std::vector<FileTransferModel>& rows,
                        const std::string& name) {
        const auto index = indexOf(table, rows, name, 1);
        ASSERT_TRUE(index) << name;
        clickAt(table->tableView()->viewport(), table->tableView()->visualRect(*index).center(), 2);
    }
    void tick(FileTransferTableView* table, const std::vector<FileTransferModel>& rows, const std::string& name) {
        const auto index = indexOf(table, rows, name, 0);
        ASSERT_TRUE(index) << name;
        auto* cell = dynamic_cast<FileTransferTableNameCell*>(table->tableView()->viewAtColumn(0, index->row(), true));
        ASSERT_NE(cell, nullptr);
        click(cell->checkBoxView());
    }
    QMessageBox* sheetOf(FileTransferWindowController* controller) const {
        for (auto* box : controller->window()->findChildren<QMessageBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    void screenshot(QWidget* window, const QString& name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        const QString where = folder ? QString::fromLocal8Bit(folder) : QStringLiteral(VELKOR_BUILD_FOLDER);
        QDir().mkpath(where);
        window->grab().save(where + "/" + name);
    }

    Display* x11 = nullptr;
    ScratchFolder scratch;
    fs::path local;
    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    FileTransferWindowOpening::List windows;
    FileTransferWindowOpening::List released;
};

TEST_F(FileTransferWindowUnderXvfbTest, OpeningTheSameDeviceTwiceRaisesTheOneWindow) {
    auto* first = open();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitFor([&] { return first->window()->isVisible(); }));
    waitForDrives(first);
    EXPECT_EQ(first->window()->size(), QSize(962, 616));

    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return other.isActiveWindow(); }));
    EXPECT_EQ(open(), first);
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_TRUE(waitFor([&] { return first->window()->isActiveWindow(); }));
}

TEST_F(FileTransferWindowUnderXvfbTest, ClosingWhileATransferIsHeldAsksOnceAndTheConfirmationCloses) {
    write(local / "big.bin", randomBytes(SimFileSystem::kBlockSize * 5 + 77, 4));
    auto* controller = open();
    waitForDrives(controller);
    auto& model = modelOf(controller);
    model.getRemoteTable("C:\\Default");
    ASSERT_TRUE(waitFor([&] { return model.currentRemotePath() == "C:\\Default"; }));
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, "big.bin").has_value(); }));
    device->fileSystem().setPausePoint(SimFileSystem::kBlockSize * 2);
    model.addUploadTransferTask({model.localFileDataSource[*rowNamed(model.localFileDataSource, "big.bin")]});
    ASSERT_TRUE(waitFor([&] {
        return !model.statusFileDataSource.empty() &&
               model.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::progress;
    }));

    controller->window()->close();
    ASSERT_TRUE(waitFor([&] { return sheetOf(controller) != nullptr; }));
    EXPECT_TRUE(controller->window()->isVisible());
    auto* sheet = sheetOf(controller);
    EXPECT_EQ(sheet->informativeText().toStdString(), LocalizedTable::text("FileTrans.Quit.tips"));
    QAbstractButton* confirm = nullptr;
    for (auto* button : sheet->buttons())
        if (button->text().toStdString() == LocalizedTable::text("FileTrans.Quit.confirm"))
            confirm = button;
    ASSERT_NE(confirm, nullptr);
    click(confirm);
    ASSERT_TRUE(waitFor([&] { return !controller->window()->isVisible(); }));
    EXPECT_EQ(sheetOf(controller), nullptr);
    // The window leaves the program's list once its connection is down.
    EXPECT_TRUE(waitFor([&] { return windows.empty(); }));
    device->fileSystem().setPausePoint(std::nullopt);
}

TEST_F(FileTransferWindowUnderXvfbTest, TheRemotePaneOpensFoldersAndFilesGoBothWaysByteIdentical) {
    const std::string up = randomBytes(SimFileSystem::kBlockSize * 2 + 99, 1);
    write(local / "notes.bin", up);
    const std::string down = randomBytes(SimFileSystem::kBlockSize + 5, 2);
    write(device->fileSystem().defaultFolder() / "report.bin", down);
    auto* controller = open();
    waitForDrives(controller);
    auto& view = controller->contentVC().fileTransferView();
    auto& model = modelOf(controller);
    ASSERT_TRUE(waitFor([&] { return !view.remoteLoadingView || !view.remoteLoadingView->parentWidget(); }));

    // The drive, then a folder on it, by double clicks.
    doubleClickRow(view.remoteTableView, model.remoteFileDataSource, "C:");
    ASSERT_TRUE(waitFor([&] { return model.currentRemotePath() == "C:\\"; }));
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "Default").has_value(); }));
    doubleClickRow(view.remoteTableView, model.remoteFileDataSource, "Default");
    ASSERT_TRUE(waitFor([&] {
        return model.currentRemotePath() == "C:\\Default" && rowNamed(model.remoteFileDataSource, "report.bin");
    }));

    // Up: the local file's box ticked, the local send button pressed.
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, "notes.bin").has_value(); }));
    tick(view.localTableView, model.localFileDataSource, "notes.bin");
    ASSERT_TRUE(waitFor([&] { return view.sentLocalFilesButton->isEnable(); }));
    click(view.sentLocalFilesButton);
    ASSERT_TRUE(waitFor([&] {
        return model.statusFileDataSource.size() == 1 &&
               model.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::sendSuccess;
    }));
    EXPECT_EQ(view.transferStatusTable->tableModel()->rowCount(), 1);
    EXPECT_EQ(readAll(device->fileSystem().defaultFolder() / "notes.bin"), up);
    EXPECT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "notes.bin").has_value(); }));

    // Down: the remote file's box ticked, the remote send button pressed.
    tick(view.remoteTableView, model.remoteFileDataSource, "report.bin");
    ASSERT_TRUE(waitFor([&] { return view.sentRemoteFilesButton->isEnable(); }));
    click(view.sentRemoteFilesButton);
    ASSERT_TRUE(waitFor([&] {
        return model.statusFileDataSource.size() == 2 &&
               model.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::acceptSuccess;
    }));
    EXPECT_EQ(readAll(local / "report.bin"), down);
    EXPECT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, "report.bin").has_value(); }));
    EXPECT_TRUE(waitFor([&] { return view.transferStatusTable->tableModel()->rowCount() == 2; }));
    settle(500);
    screenshot(controller->window(), "file-transfer-window.png");
}

TEST_F(FileTransferWindowUnderXvfbTest, AReopenRetriesEveryStoredFailedUploadAndEachFailsAgainForItsOwnReason) {
    // A folder holding an entry that cannot be read, a name the device cannot take, and one that goes through.
    fs::create_directories(local / "Long");
    fs::create_symlink(scratch.path() / "nowhere", local / "Long" / "holiday.jpg");
    write(local / "back\\slash.txt", "b");
    write(local / "plain.txt", "p");
    struct Stored {
        const char* name;
        int64_t index;
        std::optional<std::string> reason;
    };
    const Stored stored[] = {
        {"Long", 101, std::nullopt},
        {"back\\slash.txt", 102, LocalizedTable::text("FileTrans.transFail.nameNotAllowed")},
        {"plain.txt", 103, std::nullopt},
    };
    std::vector<FileTransferStatusListModel> records;
    for (const auto& each : stored) {
        FileTransferStatusListModel row;
        row.index = each.index;
        row.transferType = FileTransferListType::local;
        row.status = FileTransferStatusModel::failed(each.reason);
        row.transferUrl = FileTransferFileUntil::fileURL(local / each.name);
        row.name = each.name;
        row.sendPath = (local / each.name).string();
        row.acceptPath = "C:\\Default";
        row.isDirectory = fs::is_directory(local / each.name);
        row.uuidSting = "UUID-" + std::to_string(each.index);
        records.push_back(row);
    }
    FileTransferStoreManager::shared().saveModels(records, std::nullopt, kDevice);

    auto* controller = open();
    waitForDrives(controller);
    auto& model = modelOf(controller);
    const auto rowOf = [&](const std::string& name) -> const FileTransferStatusListModel* {
        for (const auto& row : model.statusFileDataSource)
            if (row.name == name)
                return &row;
        return nullptr;
    };
    // Each row was rebuilt under a new id and ran to its end.
    ASSERT_TRUE(waitFor([&] {
        const auto* plain = rowOf("plain.txt");
        return plain && plain->status.state == FileTransferStatusModel::Case::sendSuccess;
    }));
    // The fresh failure names the entry it could not read; the other gives the device's rule again.
    const struct {
        const char* name;
        int64_t storedIndex;
        std::function<bool(const std::string&)> reasonFits;
    } expected[] = {
        {"Long", 101, [](const std::string& reason) { return reason.find("holiday.jpg") != std::string::npos; }},
        {"back\\slash.txt", 102,
         [](const std::string& reason) {
             return reason == LocalizedTable::text("FileTrans.transFail.nameNotAllowed");
         }},
    };
    for (const auto& each : expected) {
        ASSERT_TRUE(waitFor([&] {
            const auto* row = rowOf(each.name);
            return row && row->index != each.storedIndex && row->status.state == FileTransferStatusModel::Case::failed;
        })) << each.name;
        const auto* row = rowOf(each.name);
        ASSERT_TRUE(row->status.reason) << each.name;
        EXPECT_TRUE(each.reasonFits(*row->status.reason)) << each.name << ": " << *row->status.reason;
    }
    EXPECT_TRUE(fs::exists(device->fileSystem().defaultFolder() / "plain.txt"));
    EXPECT_FALSE(fs::exists(device->fileSystem().defaultFolder() / "back\\slash.txt"));
    settle(500);
    screenshot(controller->window(), "file-transfer-reopen-retry.png");
}

TEST_F(FileTransferWindowUnderXvfbTest, DeleteOrClearOfAFailedDownloadTakesItsPartialFileOutOfTheLocalPane) {
    auto* controller = open();
    waitForDrives(controller);
    auto& model = modelOf(controller);
    auto& view = controller->contentVC().fileTransferView();
    struct Case {
        const char* name;
        std::function<void(int64_t)> act;
    };
    const Case cases[] = {
        {"delete", [&](int64_t index) { model.handleItemAction(index, FileTransferAction::delete_); }},
        {"clear", [&](int64_t) { model.removelAllDoneItem(); }},
    };
    int64_t index = 500;
    for (const auto& c : cases) {
        const fs::path partial = local / "big.bin.downloading";
        write(partial, "kept for a retry");
        model.refreshLocalTable();
        ASSERT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, "big.bin.downloading").has_value(); }))
            << c.name;
        FileTransferStatusListModel row;
        row.index = ++index;
        row.transferType = FileTransferListType::remote;
        row.status = FileTransferStatusModel::failed(std::nullopt);
        row.transferUrl = "C:%5CDefault%5Cbig.bin";
        row.name = "big.bin";
        row.sendPath = "C:\\Default\\big.bin";
        row.acceptPath = local.string();
        auto file = std::make_shared<FileTransferGroupFileInfo>("big.bin", FileTransferFileUntil::fileURL(partial));
        file->relPath = "big.bin";
        row.fileInfos = std::vector{file};
        row.currentFile = file;
        model.statusFileDataSource.insert(model.statusFileDataSource.begin(), row);
        model.refreshStatusList();
        settle(100);

        c.act(row.index);
        // Removed off the main thread.
        ASSERT_TRUE(waitFor([&] { return !fs::exists(partial); }, 5)) << c.name;
        EXPECT_TRUE(waitFor([&] { return !rowNamed(model.localFileDataSource, "big.bin.downloading"); }, 5)) << c.name;
        EXPECT_EQ(view.localTableView->tableView()->model()->rowCount(), int(model.localFileDataSource.size()))
            << c.name;
    }
}

} // namespace
