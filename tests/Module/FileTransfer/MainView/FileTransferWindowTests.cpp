// The file-transfer window, its controllers and main view, offscreen, without a connection.

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/UI/CustomLabel.h"
#include "Module/FileTransfer/View/CustomCursorTextField.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferInputPathView.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferLoadingView.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferTableLoadingView.h"
#include "Module/FileTransfer/View/FileTransferNavigationButton.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferSilentUpgrade/FileTransferSilentUpgradeLoading.h"
#include "Module/FileTransfer/View/FileTransferStatusList.h"
#include "Module/FileTransfer/View/FileTransferStatusTableModel.h"
#include "Module/FileTransfer/View/FileTransferTableNavigationView.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferPathCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferStatusNameCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindow.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Proto/VexoPb.h"
#include "Resources/LocalizedTable.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextDocument>
#include <gmock/gmock.h>
#include <memory>

namespace {

// Serves both as the device's ID and as the key of its stored list height, so the two must stay
// equal for a stored share to be found.
constexpr char kDevice[] = "dev-ft-7";

// What a tooltip shows: Qt renders it as markup whenever it looks like some.
QString shownToolTip(const QString& tip) {
    // An escaped tip comes back with its tags readable, while a tip holding raw markup would come
    // back without them. Comparing this result with the name therefore shows whether the name was
    // escaped.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// Owns one window controller and counts how often it asks to be removed from the program's list. A
// test must call open() before view(), model() or sheet(), since these go through the controller
// without checking it.
class FileTransferWindowTest : public ::testing::Test {
protected:
    // The stored shares live in a shared manager that outlasts the test, so they are emptied here;
    // otherwise the test of the default share could open at another test's 0.3.
    void TearDown() override {
        KeyValueStorageManager::shared().fileTransHeightRatio.set({});
        controller.reset();
        QApplication::processEvents();
    }

    // A window for the device with its content shown, and no connection.
    void open(std::optional<ConnectDeviceInput> input = std::nullopt) {
        // The alias matters as well as the ID: it is the text expected as the title of the remote
        // side.
        if (!input) {
            input.emplace();
            input->deviceId = kDevice;
            input->deviceInfo = std::make_shared<DeviceModel>();
            input->deviceInfo->deviceID = kDevice;
            input->deviceInfo->alias = "Office PC";
        }
        FileTransferWindowProgram program;
        // Only counts. The fixture's unique_ptr owns the controller, so deleting it here would
        // destroy it twice.
        program.removeWindow = [this](FileTransferWindowController*) { ++removals; };
        // A second open() in the same test destroys the earlier controller, so the new window
        // starts with an empty task list. The removal count carries on.
        controller = std::make_unique<FileTransferWindowController>(input, program);
        QWidget* page = controller->contentVC().view();
        page->setParent(controller->window());
        // The page takes the window's full size before it is shown, because the list box's height
        // is worked out as a share of the view's height.
        page->setGeometry(controller->window()->rect());
        controller->showWindow();
        QApplication::processEvents();
    }
    FileTransferView& view() { return controller->contentVC().fileTransferView(); }
    FileTransferViewModel& model() { return *controller->contentVC().viewModel(); }
    // Appends straight to the model without redrawing the table. Indexes start at 1 and stay
    // unique as long as rows are only appended.
    void addTask(FileTransferStatusModel::Case state) {
        FileTransferStatusListModel row;
        row.index = int64_t(model().statusFileDataSource.size() + 1);
        row.name = "a.bin";
        row.status.state = state;
        model().statusFileDataSource.push_back(row);
    }
    // The kit's views carry no meta-object of their own: found by their C++ type.
    template <class View> static int count(QWidget* parent) {
        // Looks at direct children only, so a view nested deeper is not counted.
        int found = 0;
        for (QObject* child : parent->children())
            found += dynamic_cast<View*>(child) != nullptr;
        return found;
    }
    // A dismissed box can remain a child of the window for a while, so only a visible one counts
    // as the current question.
    QMessageBox* sheet() const {
        for (auto* box : controller->window()->findChildren<QMessageBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    std::unique_ptr<FileTransferWindowController> controller;
    int removals = 0;
};

TEST_F(FileTransferWindowTest, TheWindowIsNamedAndNeverSmallerThanItsFirstSize) {
    open();
    auto* window = controller->window();
    EXPECT_EQ(window->objectName(), "FileTransferWindow");
    // Its own 962 × 616 where the screen has room, narrower where it has not: the test's screen is 800 wide.
    const QRect room = window->screen()->availableGeometry();
    // Guards the test itself: on a screen 962 wide or more, the narrowing checked below would
    // never happen.
    ASSERT_LT(room.width(), 962);
    const QSize first = window->size();
    EXPECT_EQ(first.height(), 616);
    EXPECT_LE(first.width(), room.width());
    EXPECT_GE(first.width(), room.width() - 8);
    EXPECT_EQ(window->windowTitle().toStdString(), LocalizedTable::text("FileTrans.windowsTitle"));
    // Both sides are under the minimum and both must spring back. The later resize to 1200 by 800
    // shows that only shrinking is limited, even past the screen's width.
    window->resize(500, 300);
    EXPECT_EQ(window->size(), first);
    window->resize(1200, 800);
    EXPECT_EQ(window->size(), QSize(1200, 800));
}

TEST_F(FileTransferWindowTest, ClosingWithATaskUnderWayAsksAndTheConfirmationClosesWithoutAskingAgain) {
    open();
    addTask(FileTransferStatusModel::Case::paused);
    // The running task comes second, behind a paused one, so the check has to look through the
    // whole list and not just at its first row.
    addTask(FileTransferStatusModel::Case::progress);
    controller->window()->close();
    QApplication::processEvents();
    EXPECT_TRUE(controller->window()->isVisible());
    auto* question = sheet();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text().toStdString(), LocalizedTable::text("FileTrans.tips"));
    const auto buttons = question->buttons();
    ASSERT_EQ(buttons.size(), 2);
    // Found by its label because QMessageBox arranges its buttons by the platform's style, which
    // makes a fixed position unreliable.
    auto* confirm = *std::find_if(buttons.begin(), buttons.end(), [](QAbstractButton* b) {
        return b->text().toStdString() == LocalizedTable::text("FileTrans.Quit.confirm");
    });
    confirm->click();
    QApplication::processEvents();
    // The running task is still in the list at this point, so the confirmed close has to get past
    // the same check that stopped the first one.
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(sheet(), nullptr);
    // Without a connection the window leaves the program's list at once.
    EXPECT_EQ(removals, 1);
}

TEST_F(FileTransferWindowTest, OnlyWaitingOrRunningTasksHoldTheWindowAndAnOutsideCloseNeverAsks) {
    open();
    addTask(FileTransferStatusModel::Case::paused);
    addTask(FileTransferStatusModel::Case::failed);
    controller->window()->close();
    QApplication::processEvents();
    EXPECT_FALSE(controller->window()->isVisible());

    // Starts over with a new controller, so the paused and failed rows above play no part in the
    // second half.
    open();
    addTask(FileTransferStatusModel::Case::wait);
    bool told = false;
    controller->windowIsClose = [&] { told = true; };
    // Closing through the controller skips the question even though a task is waiting; closing the
    // window itself would have asked.
    controller->close();
    QApplication::processEvents();
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_TRUE(told);
}

TEST_F(FileTransferWindowTest, SelectionAndFinishedCountsHideAtZeroAndStopAt999) {
    open();
    struct Case {
        int count;
        bool hidden;
        std::string shown;
    };
    // The text is written even when the label is hidden, which is why 0 and -2 have expected texts
    // too. 999 is the last count shown in full, and 1000 already becomes "999+".
    const Case cases[] = {
        {0, true, "0"}, {-2, true, "-2"}, {1, false, "1"}, {999, false, "999"}, {1000, false, "999+"}};
    for (const auto& c : cases) {
        view().updateLocalSelectedCount(c.count);
        view().updateRemoteSelectedCount(c.count);
        for (auto* label : {view().selectLocalFilesLabel, view().selectRemoteFilesLabel}) {
            EXPECT_EQ(label->isHidden(), c.hidden) << c.count;
            EXPECT_EQ(label->stringValue().toStdString(), LocalizedTable::formatted("FileTrans.selNumber", c.shown));
        }
    }
    view().updateCompletedCount(0);
    EXPECT_TRUE(view().transferListLabel->isHidden());
    view().updateCompletedCount(1);
    EXPECT_FALSE(view().transferListLabel->isHidden());
    EXPECT_EQ(view().transferListLabel->stringValue().toStdString(),
              LocalizedTable::formatted("FileTrans.sendNumber", "1"));
}

TEST_F(FileTransferWindowTest, TheListBoxOpensAtTheDevicesStoredShareAndFollowsTheRulesOnResize) {
    // Must be stored before open(), since the box takes its share when the window is built. In a
    // view 616 high, 0.3 gives 184.8, just above the 184 that the box may not go below.
    KeyValueStorageManager::shared().fileTransHeightRatio.set({{kDevice, 0.3}});
    open();
    const QRect box = view().statusListContainerView->geometry();
    EXPECT_NEAR(box.height(), 0.3 * view().height(), 1);
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the true lower edge.
    // That leaves 25 below the box and a gap of 24 between it and the tables.
    EXPECT_EQ(box.bottom() + 1, view().height() - 25);
    EXPECT_EQ(view().localTableContainerView->geometry().bottom() + 1, box.top() - 24);
    EXPECT_EQ(view().remoteTableContainerView->geometry().bottom(),
              view().localTableContainerView->geometry().bottom());
    EXPECT_EQ(view().localTitleView->stringValue(), "");
    EXPECT_EQ(view().remoteTitleView->stringValue(), "Office PC");

    // A refused drag keeps its distance for the next one.
    const double before = view().statusListContainerView->height();
    // From about 185, a drag of -60 would leave 125, below the minimum. A drag of 120 gives about
    // 305, and with the 286 kept for the panes that makes 591, which still fits in 616.
    EXPECT_FALSE(view().dragStatusList(-60));
    EXPECT_TRUE(view().dragStatusList(120));
    EXPECT_NEAR(view().statusListContainerView->height(), before + 120, 1);

    controller->window()->resize(1100, 1400);
    QApplication::processEvents();
    // The box keeps its share and not its height: about 305 of 616 is 0.495, and that share must
    // hold in the taller window.
    EXPECT_NEAR(view().statusListRatio(), (before + 120) / 616, 0.01);
}

TEST_F(FileTransferWindowTest, BothFileTablesStartLevelUnderBarsOfOneHeight) {
    open();
    for (const QSize size : {QSize(962, 616), QSize(1300, 900)}) {
        controller->window()->resize(size);
        QApplication::processEvents();
        // The two tables sit in different containers, so their own y() values cannot be compared;
        // both are mapped to the common view first.
        const auto topOf = [this](QWidget* widget) { return widget->mapTo(&view(), QPoint(0, 0)).y(); };
        EXPECT_EQ(view().localTableNavigationView->height(), view().remoteTableNavigationView->height());
        EXPECT_EQ(topOf(view().localTableView), topOf(view().remoteTableView));
    }
}

TEST_F(FileTransferWindowTest, ADeviceWithoutAStoredShareOpensAtTheDefaultShare) {
    open();
    // In whole pixels the share is not exact: 0.44 of 616 is 271.04, so a small tolerance is
    // needed.
    EXPECT_NEAR(view().statusListRatio(), 0.44, 0.01);
}

TEST_F(FileTransferWindowTest, TheCentreLoadingIsOneViewInFrontAndTheRemoteOverlayIsAddedOnce) {
    open();
    auto& page = controller->contentVC();
    page.showCenterLoading("first");
    // The second call may delete the first view or merely detach it. The QPointer turns null on
    // deletion, so the check below can accept either outcome.
    QPointer<QWidget> first = page.loadingView();
    page.showCenterLoading("second");
    EXPECT_TRUE(!first || !first->parentWidget());
    EXPECT_EQ(count<FileTransferLoadingView>(page.view()), 1);
    // Qt draws later siblings on top, so being the last child means the loading view covers the
    // rest of the page.
    EXPECT_EQ(page.view()->children().back(), page.loadingView());
    page.hideCenterLoading();
    // Hiding takes the view off the page but leaves loadingView() pointing at a live object.
    EXPECT_EQ(page.loadingView()->parentWidget(), nullptr);

    // Called twice on purpose: a second overlay would stay behind after one hide and keep the
    // remote table covered.
    page.showRemoteLoading();
    page.showRemoteLoading();
    EXPECT_EQ(count<FileTransferTableLoadingView>(view().remoteTableContainerView), 1);
    EXPECT_EQ(view().remoteLoadingView->geometry(), view().remoteTableContainerView->rect());
    page.hideRemoteLoading();
    EXPECT_EQ(count<FileTransferTableLoadingView>(view().remoteTableContainerView), 0);
}

TEST_F(FileTransferWindowTest, TheSilentUpgradeOverlayComesAndGoesAndSpeaksTheUniversalTextWithoutAResult) {
    open();
    auto& page = controller->contentVC();
    // Asked before any overlay or result exists, so the text must not depend on either.
    EXPECT_EQ(page.getSilentUpgradeLoadingResultText(), LocalizedTable::text("SilentUpgrade.universal"));
    page.showSilentUpgradeLoading(true);
    auto* overlay = page.silentUpgradeLoading();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    // Adding while an overlay is already up must keep that one, so its pointer stays valid.
    page.addSilentUpgradeView(true);
    EXPECT_EQ(page.silentUpgradeLoading(), overlay);
    // A timeout reads the same as no result at all; only the failed result switches to the text
    // for a defeat.
    page.updateSilentUpgradeLoadingResult(FileTransferUpgradeResult::timeout);
    EXPECT_EQ(page.getSilentUpgradeLoadingResultText(), LocalizedTable::text("SilentUpgrade.universal"));
    page.updateSilentUpgradeLoadingResult(FileTransferUpgradeResult::failed);
    EXPECT_EQ(page.getSilentUpgradeLoadingResultText(), LocalizedTable::text("SilentUpgrade.defeated"));
    page.showSilentUpgradeLoading(false);
    EXPECT_EQ(page.silentUpgradeLoading(), nullptr);
    // Hiding dropped the old overlay, so showing again has to build a new one.
    page.showSilentUpgradeLoading(true);
    EXPECT_NE(page.silentUpgradeLoading(), nullptr);
}

TEST_F(FileTransferWindowTest, CancellingTheTasksForASilentUpgradeStopsTheTaskListRefresh) {
    open();
    addTask(FileTransferStatusModel::Case::progress);
    model().startTaskRefreshTimer();
    // Makes sure the timer really ran, so that the null check after the cancel proves it was
    // stopped and not that it never started.
    ASSERT_NE(model().taskRefreshTimer, nullptr);
    controller->contentVC().cancelAllTaskWhenClose();
    EXPECT_EQ(model().taskRefreshTimer, nullptr);
    // The row keeps its state, and no tick comes to redraw the list.
    testLoop().advance(5);
    EXPECT_EQ(model().taskRefreshTimer, nullptr);
    EXPECT_EQ(model().statusFileDataSource.front().status.state, FileTransferStatusModel::Case::progress);
}

TEST_F(FileTransferWindowTest, PathChangesSetTheBarsButtonsAndOnlyDrivesAndFoldersOpenOnTheRemoteSide) {
    open();
    auto& remoteBar = *view().remoteTableNavigationView;
    // ":/" is the top of the remote side: there is no parent to go to, and no folder can be made
    // there.
    model().setCurrentRemotePath(":/");
    EXPECT_FALSE(remoteBar.parentDirButton()->isEnabled());
    EXPECT_FALSE(remoteBar.newFolderButton()->isEnabled());
    model().setCurrentRemotePath("C:\\Work");
    EXPECT_TRUE(remoteBar.parentDirButton()->isEnabled());
    EXPECT_TRUE(remoteBar.newFolderButton()->isEnabled());
    // A folder is open but no row is selected, so there is nothing to send yet.
    EXPECT_FALSE(view().sentRemoteFilesButton->isEnable());

    auto& localBar = *view().localTableNavigationView;
    model().setCurrentLocalPath("/");
    EXPECT_FALSE(localBar.parentDirButton()->isEnabled());
    // /proc/self has a parent but takes no new folders, so the two buttons must differ. For "/"
    // only the parent button is checked, because whether it can be written to depends on the user
    // running the test.
    model().setCurrentLocalPath("/proc/self");
    EXPECT_TRUE(localBar.parentDirButton()->isEnabled());
    EXPECT_FALSE(localBar.newFolderButton()->isEnabled());

    struct Case {
        std::optional<int32_t> type;
        bool opens;
    };
    const Case cases[] = {{vexo_pb::FT_Dir, true},
                          {vexo_pb::FT_DirDrive, true},
                          {vexo_pb::FT_DirLink, false},
                          {vexo_pb::FT_File, false},
                          {std::nullopt, false}};
    for (const auto& c : cases) {
        // Set back before each case. Otherwise the path opened by the FT_Dir case would remain,
        // and the cases that must not open anything would seem to have opened it.
        model().setCurrentRemotePath("C:\\Work");
        FileTransferModel row;
        row.path = "C:\\Work\\Inner";
        row.remoteType = c.type;
        // Calls the table's handler directly, so the rule is tested without placing a real click
        // on a row.
        view().remoteTableView->clickDirCellBlock(row);
        EXPECT_EQ(model().currentRemotePath() == row.path, c.opens) << c.type.value_or(-1);
    }
}

TEST_F(FileTransferWindowTest, NamesAndPathsFromThePeerShowAsWrittenInRowsTooltipsAndThePathField) {
    open();
    // As markup this name would lose its tags and point Qt at a local file, so any place that
    // renders it gives a different text from the one written here.
    const QString name = R"(<b>x</b><img src="file:///etc/hostname">)";
    const QString folder = "C:\\Work\\" + name;
    FileTransferModel row;
    row.transferType = FileTransferListType::remote;
    row.name = name.toStdString();
    row.path = folder.toStdString();
    row.remoteType = vexo_pb::FT_Dir;
    model().setCurrentRemotePath(folder.toStdString());
    model().remoteFileDataSource = {row};
    // Changing the data source does not redraw the table; it has to be reloaded before its cells
    // are looked at.
    view().remoteTableView->sortAndReload();
    FileTransferStatusListModel task;
    task.index = 1;
    task.name = name.toStdString();
    task.transferType = FileTransferListType::remote;
    task.sendPath = folder.toStdString();
    task.acceptPath = "/tmp";
    task.status.state = FileTransferStatusModel::Case::wait;
    model().statusFileDataSource = {task};
    view().transferStatusTable->refreshList();
    QApplication::processEvents();

    auto* nameCell =
        dynamic_cast<FileTransferTableNameCell*>(view().remoteTableView->tableView()->viewAtColumn(0, 0, false));
    ASSERT_TRUE(nameCell);
    EXPECT_EQ(nameCell->titleLabel()->text(), name);
    // The label must hold the raw name, but the tooltip may hold an escaped form, so the tooltip
    // is compared by what it shows.
    EXPECT_EQ(shownToolTip(nameCell->titleLabel()->toolTip()), name);
    EXPECT_EQ(view().remoteTableNavigationView->fileInputPathView()->filePathTextField()->text(), folder);

    auto* taskName = dynamic_cast<FileTransferStatusNameCell*>(
        view().transferStatusTable->viewFor(0, FileTransferStatusTableModel::Column::fileName));
    ASSERT_TRUE(taskName);
    EXPECT_EQ(taskName->titleLabel()->text(), name);
    auto* source = dynamic_cast<FileTransferPathCell*>(
        view().transferStatusTable->viewFor(0, FileTransferStatusTableModel::Column::sendPath));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->urlLabel()->text(), folder);
    EXPECT_EQ(shownToolTip(source->urlLabel()->toolTip()), folder);

    // Text without markup stays a plain tooltip.
    row.name = "a < b.txt";
    model().remoteFileDataSource = {row};
    view().remoteTableView->sortAndReload();
    // The reload may have replaced the cell, so it is fetched again and the earlier pointer is not
    // reused.
    nameCell = dynamic_cast<FileTransferTableNameCell*>(view().remoteTableView->tableView()->viewAtColumn(0, 0, false));
    ASSERT_TRUE(nameCell);
    // The tooltip is compared directly this time: Qt does not take this text for markup, so an
    // escaped "<" would appear to the user as "&lt;".
    EXPECT_EQ(nameCell->titleLabel()->toolTip(), "a < b.txt");
}

} // namespace
