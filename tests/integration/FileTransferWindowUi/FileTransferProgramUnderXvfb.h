#pragma once

// The file-transfer window as the program opens it (FileTransferProgramWiring, from the home device page's input),
// on a private X server against DevService and a simulated device with its file system.

#include "AppDelegate/FileTransferProgramWiring.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/ToastUI.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/View/CustomCursorTextField.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferInputPathView.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferTableLoadingView.h"
#include "Module/FileTransfer/View/FileTransferNavigationButton.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferStatusList.h"
#include "Module/FileTransfer/View/FileTransferStatusTableModel.h"
#include "Module/FileTransfer/View/FileTransferTableNavigationView.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/View/NSTableViewCell/CustomProgressIndicator.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferCellLabel.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferStatusCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Platform/DispatchQueue.h"
#include "Platform/KeyValueStore.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"
#include "tests/support/HungMount.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTextDocument>
#include <QToolTip>
#include <X11/keysym.h>

// The tests see the program's parts as they are.
class FileTransferProgramUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        local = scratch.path() / "local";
        std::filesystem::create_directories(local);
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kHomeDevice);
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kHomeDevice, local.string()}});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        FileTransferProgramWiring::connect(delegate);
    }
    void closeWindows() override {
        if (!delegate)
            return;
        const auto open = delegate->fileWindowController;
        for (const auto& window : open)
            if (window)
                window->close();
        (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        KeyValueStore::setOpener(nullptr);
    }

    // Opened as the home device page opens it.
    FileTransferWindowController* openWindow() {
        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = kHomeDevice;
        auto& rooms = ControllerRoomManager::shared();
        rooms.currentSelectDeviceId = kHomeDevice;
        rooms.switchTo(kHomeDevice);
        return FileTransferProgramWiring::openFileTransferWindow(
            delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
    }
    // The main queue runs what is posted to it now.
    static bool mainQueueRuns() {
        auto ran = std::make_shared<bool>(false);
        DispatchQueue::main().async([ran] { *ran = true; });
        return waitFor([&] { return *ran; }, 5);
    }

    // Opened as the home device page opens it, then shown at the device's Default folder.
    FileTransferWindowController* openAtDefaultFolder() {
        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = kHomeDevice;
        auto& rooms = ControllerRoomManager::shared();
        rooms.currentSelectDeviceId = kHomeDevice;
        rooms.switchTo(kHomeDevice);
        auto* controller = FileTransferProgramWiring::openFileTransferWindow(
            delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
        if (!controller)
            return nullptr;
        auto& model = *controller->contentVC().viewModel();
        EXPECT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); }));
        model.getRemoteTable("C:\\Default");
        EXPECT_TRUE(waitFor([&] { return model.currentRemotePath() == "C:\\Default"; }));
        controller->window()->activateWindow();
        EXPECT_TRUE(waitFor([&] { return controller->window()->isActiveWindow(); }));
        return controller;
    }
    static FileTransferViewModel& modelOf(FileTransferWindowController* controller) {
        return *controller->contentVC().viewModel();
    }
    static FileTransferView& viewOf(FileTransferWindowController* controller) {
        return controller->contentVC().fileTransferView();
    }
    static std::optional<std::size_t> rowNamed(const std::vector<FileTransferModel>& rows, const std::string& name) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        return std::nullopt;
    }
    static FileTransferTableNameCell* nameCell(FileTransferTableView* table, std::size_t row) {
        table->tableView()->scrollTo(table->tableView()->model()->index(int(row), 0));
        return dynamic_cast<FileTransferTableNameCell*>(table->tableView()->viewAtColumn(0, int(row), true));
    }
    FileTransferTableNameCell* editingCell(FileTransferTableView* table) {
        // The cells have no meta-object of their own, so findChildren cannot pick them out.
        for (auto* child : table->tableView()->viewport()->findChildren<QWidget*>())
            if (auto* cell = dynamic_cast<FileTransferTableNameCell*>(child);
                cell && cell->isVisible() && cell->isEditing())
                return cell;
        return nullptr;
    }
    void pressButton(QWidget* widget, int button) {
        moveTo(widget, widget->rect().center());
        XTestFakeButtonEvent(x11, button, True, CurrentTime);
        XTestFakeButtonEvent(x11, button, False, CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(200);
    }
    // A click on the row's date column.
    void clickRow(FileTransferTableView* table, std::size_t row) {
        auto* grid = table->tableView();
        const QModelIndex index = grid->model()->index(int(row), 1);
        grid->scrollTo(index);
        XvfbApplication::settle(100);
        pressAt(grid->viewport(), grid->visualRect(index).center());
    }
    // The row's menu by a secondary click, then its rename item.
    void renameFromMenu(FileTransferTableView* table, std::size_t row) {
        auto* grid = table->tableView();
        const QModelIndex index = grid->model()->index(int(row), 1);
        grid->scrollTo(index);
        XvfbApplication::settle(100);
        moveTo(grid->viewport(), grid->visualRect(index).center());
        XTestFakeButtonEvent(x11, 3, True, CurrentTime);
        XTestFakeButtonEvent(x11, 3, False, CurrentTime);
        XFlush(x11);
        ASSERT_TRUE(waitFor([&] { return table->activeMenu() && table->activeMenu()->isVisible(); }));
        QMenu* menu = table->activeMenu();
        QAction* rename = nullptr;
        for (auto* action : menu->actions())
            if (action->text().toStdString() == LocalizedTable::text("FileTrans.rename"))
                rename = action;
        ASSERT_NE(rename, nullptr);
        pressAt(menu, menu->actionGeometry(rename).center());
    }
    // A new folder by the pane's button; its name is being edited once the listing shows it.
    FileTransferTableNameCell* newRemoteFolder(FileTransferWindowController* controller) {
        auto& view = viewOf(controller);
        click(view.remoteTableNavigationView->newFolderButton());
        FileTransferTableNameCell* cell = nullptr;
        EXPECT_TRUE(waitFor([&] { return (cell = editingCell(view.remoteTableView)) != nullptr; }));
        return cell;
    }
    [[nodiscard]] static std::vector<std::string> shownToasts(FileTransferWindowController* controller) {
        std::vector<std::string> texts;
        auto* back = controller->contentVC().myToast().toastBackView();
        // ToastUI has no meta-object of its own: findChildren would take any widget for one.
        for (auto* child : back->findChildren<QWidget*>())
            if (auto* toast = dynamic_cast<ToastUI*>(child))
                texts.push_back(toast->label()->stringValue().toStdString());
        return texts;
    }

    // Highlight, boxes, flags, count and Send all say that nothing is chosen in the pane.
    static void expectNothingChosen(FileTransferView& view, std::vector<FileTransferModel>& rows,
                                    FileTransferTableView* table, const char* when) {
        EXPECT_TRUE(table->selectedRowIndexes().empty()) << when;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            EXPECT_FALSE(rows[row].isSelected) << when << ": " << rows[row].name;
            if (auto* cell = nameCell(table, row)) {
                EXPECT_FALSE(cell->isSelected) << when << ": " << rows[row].name;
            }
        }
        const bool remote = table == view.remoteTableView;
        EXPECT_FALSE((remote ? view.sentRemoteFilesButton : view.sentLocalFilesButton)->isEnable()) << when;
        EXPECT_FALSE((remote ? view.selectRemoteFilesLabel : view.selectLocalFilesLabel)->isVisible()) << when;
    }

    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
    std::filesystem::path local;
};
