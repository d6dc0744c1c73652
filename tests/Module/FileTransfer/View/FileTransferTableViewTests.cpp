// The file table of a pane with a real view model: rows as cells, the selection that the checkboxes follow, the
// row menu, renaming in place, double clicks and the stored sort order. Events are sent to the widgets.

#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableTextCell.h"
#include "Module/FileTransfer/View/SourceListRowView.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/FileTransfer/Window/FileTransferWindowFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <gmock/gmock.h>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

QString localized(const char* key) {
    return QString::fromStdString(LocalizedTable::text(key));
}

FileTransferModel remoteRow(const std::string& name, std::optional<int64_t> size = {}) {
    FileTransferModel row;
    row.transferType = FileTransferListType::remote;
    row.name = name;
    row.path = "C:\\" + name;
    row.size = size;
    row.remoteType = vexo_pb::FT_DirDrive;
    return row;
}

class FileTransferTableViewTest : public FileTransferWindowTest {
protected:
    void SetUp() override {
        FileTransferWindowTest::SetUp();
        for (const char* name : {"a.txt", "b.txt", "c.txt", "report.txt"})
            ScratchFolder::write(folder / name, name);
        viewModel->setCurrentLocalPath(folder.path().string());
        listLocal(folder.path().string());
        local = makeTable(FileTransferListType::local);
        local->sortAndReload();
    }
    void TearDown() override {
        local.reset();
        remote.reset();
        FileTransferWindowTest::TearDown();
    }

    std::unique_ptr<FileTransferTableView> makeTable(FileTransferListType side) {
        auto table = std::make_unique<FileTransferTableView>(side);
        table->viewModel = viewModel;
        table->selectionChangedBlock = [this](int count) { counts.push_back(count); };
        table->clickDirCellBlock = [this](const FileTransferModel& row) { opened.push_back(row.name); };
        table->resize(600, 300);
        table->show();
        table->activateWindow();
        QApplication::setActiveWindow(table.get());
        return table;
    }
    static QWidget* viewport(FileTransferTableView& table) { return table.tableView()->viewport(); }
    static QPoint cellCentre(FileTransferTableView& table, int row, int column = 1) {
        return table.tableView()->visualRect(table.tableView()->model()->index(row, column)).center();
    }
    // Delivered to the widget under the point, as the window system would.
    static void press(FileTransferTableView& table, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = viewport(table)->childAt(at);
        if (!target)
            target = viewport(table);
        QTest::mouseClick(target, button, modifiers, target->mapFrom(viewport(table), at));
    }
    static QMenu* rightClick(FileTransferTableView& table, QPoint at) {
        press(table, at, Qt::RightButton);
        QWidget* target = viewport(table)->childAt(at);
        if (!target)
            target = viewport(table);
        QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(viewport(table), at),
                                viewport(table)->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        return table.activeMenu();
    }
    static QStringList titles(QMenu* menu) {
        QStringList out;
        for (QAction* action : menu->actions())
            out << action->text();
        return out;
    }
    static QAction* item(QMenu* menu, const char* key) {
        for (QAction* action : menu->actions())
            if (action->text() == localized(key))
                return action;
        return nullptr;
    }
    std::vector<std::string> localNames() const {
        std::vector<std::string> names;
        for (const auto& row : viewModel->localFileDataSource)
            names.push_back(row.name);
        return names;
    }
    std::vector<bool> flags(const std::vector<FileTransferModel>& rows) const {
        std::vector<bool> out;
        for (const auto& row : rows)
            out.push_back(row.isSelected);
        return out;
    }
    FileTransferTableNameCell* nameCell(FileTransferTableView& table, int row) {
        return dynamic_cast<FileTransferTableNameCell*>(table.tableView()->viewAtColumn(0, row, false));
    }

    ScratchFolder folder;
    std::unique_ptr<FileTransferTableView> local;
    std::unique_ptr<FileTransferTableView> remote;
    std::vector<int> counts;
    std::vector<std::string> opened;
};

TEST_F(FileTransferTableViewTest, RowsShowTheViewModelsListInFourColumns) {
    EXPECT_THAT(localNames(), ElementsAre("a.txt", "b.txt", "c.txt", "report.txt"));
    auto* model = local->tableView()->model();
    ASSERT_EQ(model->rowCount(), 4);
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, (QStringList{localized("FileTrans.fileName"), localized("FileTrans.modificationDate"),
                                    localized("FileTrans.fileType"), localized("FileTrans.fileSize")}));
    ASSERT_TRUE(nameCell(*local, 3));
    EXPECT_EQ(nameCell(*local, 3)->titleLabel()->text(), "report.txt");
    auto* size = dynamic_cast<FileTransferTableTextCell*>(local->tableView()->viewAtColumn(3, 3, false));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->titleLabel()->text().toStdString(), viewModel->localFileDataSource[3].sizeDes.value_or(""));

    // A new list in the view model shows at the next reload: the table keeps no rows of its own.
    viewModel->localFileDataSource.erase(viewModel->localFileDataSource.begin());
    local->sortAndReload();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(nameCell(*local, 0)->titleLabel()->text(), "b.txt");
}

TEST_F(FileTransferTableViewTest, ClicksSelectRowsAndCheckboxesFollow) {
    press(*local, cellCentre(*local, 1));
    EXPECT_THAT(local->selectedRowIndexes(), ElementsAre(1u));
    EXPECT_THAT(flags(viewModel->localFileDataSource), ElementsAre(false, true, false, false));
    EXPECT_TRUE(nameCell(*local, 1)->isSelected);
    // The selected row of the focused table shows white text.
    const auto dateColour = [this](int row) {
        return dynamic_cast<FileTransferTableTextCell*>(local->tableView()->viewAtColumn(1, row, false))
            ->titleLabel()
            ->textColor();
    };
    ASSERT_TRUE(local->tableView()->hasFocus());
    EXPECT_EQ(dateColour(1), QColor(Qt::white));
    EXPECT_EQ(dateColour(0), QColor(Qt::black));

    // Ticking a box adds its row and keeps the others; unticking takes out only that row.
    QTest::mouseClick(nameCell(*local, 3)->checkBoxView(), Qt::LeftButton);
    EXPECT_THAT(local->selectedRowIndexes(), ElementsAre(1u, 3u));
    EXPECT_THAT(flags(viewModel->localFileDataSource), ElementsAre(false, true, false, true));
    QTest::mouseClick(nameCell(*local, 1)->checkBoxView(), Qt::LeftButton);
    EXPECT_THAT(local->selectedRowIndexes(), ElementsAre(3u));
    EXPECT_TRUE(nameCell(*local, 3)->isSelected);
    EXPECT_FALSE(nameCell(*local, 1)->isSelected);
    EXPECT_THAT(counts, ElementsAre(1, 2, 1));
}

// A new listing starts with nothing chosen, whatever was selected before and whatever flags it came with.
TEST_F(FileTransferTableViewTest, AFreshListingClearsTheSelectionTheBoxesAndTheCount) {
    struct Case {
        const char* name;
        bool shorter;
    };
    for (const Case& c : {Case{"the same rows", false}, Case{"a shorter list", true}}) {
        press(*local, cellCentre(*local, 1));
        QTest::mouseClick(nameCell(*local, 2)->checkBoxView(), Qt::LeftButton);
        ASSERT_THAT(local->selectedRowIndexes(), ElementsAre(1u, 2u)) << c.name;
        counts.clear();

        // A fresh listing, one of whose rows came flagged.
        for (auto& row : viewModel->localFileDataSource)
            row.isSelected = false;
        viewModel->localFileDataSource[0].isSelected = true;
        if (c.shorter)
            viewModel->localFileDataSource.pop_back();
        local->sortAndReload();
        EXPECT_TRUE(local->selectedRowIndexes().empty()) << c.name;
        EXPECT_FALSE(local->tableView()->currentIndex().isValid()) << c.name;
        for (std::size_t row = 0; row < viewModel->localFileDataSource.size(); ++row) {
            EXPECT_FALSE(viewModel->localFileDataSource[row].isSelected) << c.name << " " << row;
            EXPECT_FALSE(nameCell(*local, int(row))->isSelected) << c.name << " " << row;
        }
        EXPECT_THAT(counts, ElementsAre(0)) << c.name;
    }
}

TEST_F(FileTransferTableViewTest, TheNameColumnStaysFirst) {
    QHeaderView* header = local->tableView()->horizontalHeader();
    header->moveSection(0, 2);
    EXPECT_EQ(header->logicalIndex(0), 0);
    header->moveSection(3, 0);
    EXPECT_EQ(header->logicalIndex(0), 0);
    EXPECT_EQ(header->visualIndex(3), 3);
    header->moveSection(3, 1);
    EXPECT_EQ(header->logicalIndex(1), 3);
    EXPECT_EQ(header->logicalIndex(0), 0);
}

TEST_F(FileTransferTableViewTest, RowMenuDependsOnWhereTheClickLands) {
    const QStringList all = {localized("FileTrans.delete"), localized("FileTrans.rename"),
                             localized("FileTrans.selAll")};
    const QStringList noRename = {localized("FileTrans.delete"), localized("FileTrans.selAll")};
    const struct {
        std::vector<std::size_t> selection;
        int clicked;
        QStringList items;
        bool outlined;
    } cases[] = {
        {{0, 1}, 3, all, true},
        {{0, 1}, 0, noRename, false},
        {{2}, 2, all, false},
        {{}, 1, all, true},
    };
    for (const auto& c : cases) {
        local->selectRowIndexes(c.selection);
        QMenu* menu = rightClick(*local, cellCentre(*local, c.clicked));
        ASSERT_TRUE(menu);
        EXPECT_EQ(titles(menu), c.items) << c.clicked;
        EXPECT_EQ(local->tableView()->rowViewAtRow(c.clicked)->isShowingMenu(), c.outlined) << c.clicked;
        // The secondary click leaves the selection as it was.
        EXPECT_THAT(local->selectedRowIndexes(), ElementsAreArray(c.selection));
        menu->hide();
        for (SourceListRowView* row : local->tableView()->rowViews())
            EXPECT_FALSE(row->isShowingMenu());
    }
    // Below the last row there is no menu.
    const QPoint below(10, cellCentre(*local, 3).y() + 100);
    press(*local, below, Qt::RightButton);
    EXPECT_FALSE(local->menuForEvent(below));
}

TEST_F(FileTransferTableViewTest, DeleteFromTheMenuTakesTheClickedRowOrTheSelectionItIsIn) {
    local->selectRowIndexes({0, 1});
    QMenu* menu = rightClick(*local, cellCentre(*local, 3));
    item(menu, "FileTrans.delete")->trigger();
    menu->hide();
    ASSERT_THAT(window->confirmations, testing::SizeIs(1));
    window->confirmations[0]();
    ASSERT_TRUE(localDone([&] { return viewModel->localFileDataSource.size() == 3; }));
    // What the window does when its model asks for the pane again.
    local->sortAndReload();
    EXPECT_FALSE(fs::exists(folder / "report.txt"));
    EXPECT_TRUE(fs::exists(folder / "a.txt") && fs::exists(folder / "b.txt") && fs::exists(folder / "c.txt"));

    // The fresh listing starts unselected: the selection is made again.
    EXPECT_TRUE(local->selectedRowIndexes().empty());
    local->selectRowIndexes({0, 1});
    menu = rightClick(*local, cellCentre(*local, 0));
    item(menu, "FileTrans.delete")->trigger();
    ASSERT_THAT(window->confirmations, testing::SizeIs(2));
    window->confirmations[1]();
    EXPECT_TRUE(localDone([&] { return viewModel->localFileDataSource.size() == 1; }));
    EXPECT_FALSE(fs::exists(folder / "a.txt") || fs::exists(folder / "b.txt"));
    EXPECT_TRUE(fs::exists(folder / "c.txt"));
}

TEST_F(FileTransferTableViewTest, RenameFromTheMenuEditsInPlace) {
    QMenu* menu = rightClick(*local, cellCentre(*local, 3));
    item(menu, "FileTrans.rename")->trigger();
    menu->hide();
    FileTransferTableNameCell* cell = nameCell(*local, 3);
    ASSERT_TRUE(cell->titleLabel()->isEditable());
    EXPECT_EQ(cell->titleLabel()->selectedText(), "report");
    EXPECT_EQ(local->lastEditCell, cell);

    // An unchanged Return renames nothing.
    QTest::keyClick(cell->titleLabel(), Qt::Key_Return);
    EXPECT_TRUE(fs::exists(folder / "report.txt"));

    cell->beginEditing();
    QTest::keyClicks(cell->titleLabel(), "summary");
    QTest::keyClick(cell->titleLabel(), Qt::Key_Return);
    EXPECT_TRUE(localDone([&] { return fs::exists(folder / "summary.txt"); }));
    EXPECT_FALSE(fs::exists(folder / "report.txt"));
}

TEST_F(FileTransferTableViewTest, AMouseDownInTheTableEndsTheRename) {
    local->editName(0);
    FileTransferTableNameCell* cell = nameCell(*local, 0);
    ASSERT_TRUE(cell && cell->titleLabel()->hasFocus());
    QTest::keyClicks(cell->titleLabel(), "x");
    press(*local, cellCentre(*local, 2));
    EXPECT_FALSE(local->lastEditCell);
    EXPECT_FALSE(cell->titleLabel()->isEditable());
    EXPECT_TRUE(localDone([&] { return fs::exists(folder / "x.txt"); }));
}

TEST_F(FileTransferTableViewTest, DoubleClickHandsOverTheRowOnlyOnARow) {
    QTest::mouseDClick(viewport(*local), Qt::LeftButton, {}, cellCentre(*local, 2));
    QTest::mouseDClick(viewport(*local), Qt::LeftButton, {}, QPoint(10, cellCentre(*local, 3).y() + 100));
    EXPECT_THAT(opened, ElementsAre("c.txt"));
}

TEST_F(FileTransferTableViewTest, AtTheRemoteRootSelectAllWorksAndChangesAreRefused) {
    viewModel->remoteFileDataSource = {remoteRow("C:"), remoteRow("D:"), remoteRow("E:")};
    remote = makeTable(FileTransferListType::remote);
    remote->sortAndReload();
    item(rightClick(*remote, cellCentre(*remote, 1)), "FileTrans.selAll")->trigger();
    EXPECT_THAT(remote->selectedRowIndexes(), ElementsAre(0u, 1u, 2u));
    EXPECT_THAT(flags(viewModel->remoteFileDataSource), ElementsAre(true, true, true));
    remote->selectRowIndexes({});
    for (const char* key : {"FileTrans.delete", "FileTrans.rename"})
        item(rightClick(*remote, cellCentre(*remote, 1)), key)->trigger();
    EXPECT_THAT(window->toasts(), ElementsAre(LocalizedTable::text("FileTrans.Forbidden.Operation"),
                                              LocalizedTable::text("FileTrans.Forbidden.Operation")));
    EXPECT_TRUE(window->confirmations.empty());
    EXPECT_FALSE(nameCell(*remote, 1)->titleLabel()->isEditable());
}

TEST_F(FileTransferTableViewTest, HeaderClickReversesTheColumnAndStoresItForTheDeviceAndSide) {
    viewModel->remoteFileDataSource = {remoteRow("file10", 3), remoteRow("nosize"), remoteRow("file2", 9)};
    remote = makeTable(FileTransferListType::remote);
    remote->sortAndReload();
    const auto remoteNames = [this] {
        std::vector<std::string> names;
        for (const auto& row : viewModel->remoteFileDataSource)
            names.push_back(row.name);
        return names;
    };
    EXPECT_THAT(remoteNames(), ElementsAre("file2", "file10", "nosize"));

    remote->selectRowIndexes({0});
    counts.clear();
    remote->didClickTableColumn(3);
    EXPECT_THAT(remoteNames(), ElementsAre("file2", "file10", "nosize"));
    // The boxes are cleared and 0 reported, though the row stays highlighted.
    EXPECT_THAT(counts, ElementsAre(0));
    EXPECT_THAT(flags(viewModel->remoteFileDataSource), ElementsAre(false, false, false));
    EXPECT_THAT(remote->selectedRowIndexes(), ElementsAre(0u));
    remote->didClickTableColumn(3);
    EXPECT_THAT(remoteNames(), ElementsAre("nosize", "file10", "file2"));
    // A click on the header itself.
    QHeaderView* header = remote->tableView()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 10, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), 3);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(remote->sortDescriptors().at(0), (FileTransferSortDescriptor{"fileSize", false}));

    const auto stored = KeyValueStorageManager::shared().fileTransferSortTag.get();
    EXPECT_EQ(stored.at("device-1").remoteSortTag, (FileTransferSortDescriptor{"fileSize", false}));
    EXPECT_FALSE(stored.at("device-1").localSortTag);

    // A window opened again sorts the remote pane by the stored order, the local pane still by name.
    remote = makeTable(FileTransferListType::remote);
    std::reverse(viewModel->remoteFileDataSource.begin(), viewModel->remoteFileDataSource.end());
    remote->sortAndReload();
    EXPECT_THAT(remoteNames(), ElementsAre("file2", "file10", "nosize"));
    EXPECT_EQ(remote->sortDescriptors().at(0), (FileTransferSortDescriptor{"fileSize", false}));
    local->sortAndReload();
    EXPECT_EQ(local->sortDescriptors().at(0), (FileTransferSortDescriptor{"fileName", true}));
}

TEST_F(FileTransferTableViewTest, WithoutAViewModelOnlyTheCountIsReported) {
    local->selectRowIndexes({1, 2});
    QMenu* menu = rightClick(*local, cellCentre(*local, 2));
    viewModel.reset();
    counts.clear();
    local->didClickTableColumn(3);
    EXPECT_TRUE(counts.empty());
    item(menu, "FileTrans.delete")->trigger();
    EXPECT_TRUE(window->confirmations.empty());
    EXPECT_THAT(local->takeSelectedRows(), ElementsAre(1u, 2u));
    EXPECT_THAT(counts, ElementsAre(0));
    EXPECT_EQ(local->tableView()->model()->rowCount(), 0);
}

} // namespace
