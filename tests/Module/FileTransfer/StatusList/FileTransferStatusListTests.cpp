#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferStatusList.h"
#include "Module/FileTransfer/View/FileTransferStatusTableModel.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferOperateCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferPathCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferStatusCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferStatusNameCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableTextCell.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/FileTransfer/StatusList/ClickSupport.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using S = FileTransferStatusModel;
using Column = FileTransferStatusTableModel::Column;

FileTransferStatusListModel task(int64_t index, S status, std::string name,
                                 FileTransferListType type = FileTransferListType::local) {
    FileTransferStatusListModel row;
    row.index = index;
    row.status = std::move(status);
    row.name = std::move(name);
    row.transferType = type;
    row.sendPath = "/Users/ann";
    row.acceptPath = "D:\\in";
    return row;
}

class StatusListTest : public ::testing::Test {
protected:
    StatusListTest() {
        list.resize(900, 300);
        list.viewModel = model;
        list.refreshButton = [this](bool start, bool stop, bool cancel, bool remove) {
            flags.push_back({start, stop, cancel, remove});
        };
        list.show();
    }
    template <class Cell> Cell* cell(int row, Column column) {
        return dynamic_cast<Cell*>(list.tableView()->viewAtColumn(column, row, false));
    }
    [[nodiscard]] std::vector<int64_t> indexes() const {
        std::vector<int64_t> found;
        for (const auto& row : model->statusFileDataSource)
            found.push_back(row.index);
        return found;
    }

    std::shared_ptr<FileTransferViewModel> model = FileTransferViewModel::make({});
    FileTransferStatusList list;
    std::vector<std::array<bool, 4>> flags;
};

TEST_F(StatusListTest, ReadsTheTasksAfreshAtEveryRefresh) {
    model->statusFileDataSource = {task(3, S::wait(false), "a.txt"), task(2, S::paused(false, 0.5f), "b.txt"),
                                   task(1, S::cancel(), "c.txt")};
    list.refreshList();
    EXPECT_EQ(list.tableModel()->rowCount(), 3);
    EXPECT_EQ(flags.back(), (std::array<bool, 4>{true, true, true, false}));
    EXPECT_EQ(cell<FileTransferStatusNameCell>(1, Column::fileName)->titleLabel()->text(), "b.txt");
    EXPECT_EQ(cell<FileTransferTableTextCell>(0, Column::fileSize)->titleLabel()->text(), "--");

    // Newest first: a failed download arrives on top.
    auto failed = task(4, S::failed(std::nullopt), "d.bin", FileTransferListType::remote);
    failed.size = 2048;
    model->statusFileDataSource.insert(model->statusFileDataSource.begin(), failed);
    list.refreshList();
    EXPECT_EQ(list.tableModel()->rowCount(), 4);
    EXPECT_EQ(cell<FileTransferStatusNameCell>(0, Column::fileName)->titleLabel()->text(), "d.bin");
    EXPECT_EQ(cell<FileTransferTableTextCell>(0, Column::fileSize)->titleLabel()->text(), "2.00 KB");
    // The status and size columns share one identifier; each still gets its own kind of cell.
    for (int row = 0; row < 4; ++row) {
        EXPECT_NE(cell<FileTransferStatusCell>(row, Column::fileStatus), nullptr) << row;
        EXPECT_NE(cell<FileTransferTableTextCell>(row, Column::fileSize), nullptr) << row;
        EXPECT_NE(cell<FileTransferPathCell>(row, Column::acceptPath), nullptr) << row;
    }

    model->statusFileDataSource = {task(4, S::failed(std::nullopt), "d.bin", FileTransferListType::remote)};
    list.refreshList();
    EXPECT_EQ(flags.back(), (std::array<bool, 4>{true, false, false, true}));

    model->statusFileDataSource.clear();
    list.refreshList();
    EXPECT_EQ(list.tableModel()->rowCount(), 0);
    EXPECT_EQ(flags.back(), (std::array<bool, 4>{false, false, false, false}));
}

TEST_F(StatusListTest, WithoutAViewModelTheListIsEmpty) {
    model->statusFileDataSource = {task(3, S::wait(false), "a.txt")};
    list.refreshList();
    model.reset();
    list.refreshList();
    EXPECT_EQ(list.tableModel()->rowCount(), 0);
    EXPECT_EQ(list.viewFor(0, Column::fileName), nullptr);
    EXPECT_EQ(flags.back(), (std::array<bool, 4>{false, false, false, false}));
}

TEST_F(StatusListTest, RowButtonsPassTheTaskIdNotTheRow) {
    // Task ids that are also row numbers, in another order.
    model->statusFileDataSource = {task(1, S::sendSuccess(), "one"), task(0, S::sendSuccess(), "zero")};
    list.refreshList();
    auto* operate = cell<FileTransferOperateCell>(0, Column::operate);
    ASSERT_NE(operate, nullptr);
    click(operate->deleteButton());
    EXPECT_EQ(indexes(), (std::vector<int64_t>{0}));
}

TEST_F(StatusListTest, OnlyVisibleRowsHaveCellsAndScrollingBringsTheirs) {
    for (int64_t i = 0; i < 500; ++i)
        model->statusFileDataSource.push_back(task(i, S::wait(false), "file" + std::to_string(i)));
    list.refreshList();
    EXPECT_NE(list.tableView()->viewAtColumn(Column::fileName, 0, false), nullptr);
    EXPECT_EQ(list.tableView()->viewAtColumn(Column::fileName, 499, false), nullptr);

    list.tableView()->scrollToBottom();
    auto* last = cell<FileTransferStatusNameCell>(499, Column::fileName);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->titleLabel()->text(), "file499");
    EXPECT_EQ(list.tableView()->viewAtColumn(Column::fileName, 0, false), nullptr);
    const auto cells = list.tableView()->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
    EXPECT_LT(cells, 6 * 20) << "cells are reused, not made per row";
}

TEST_F(StatusListTest, ColumnsAndHeaders) {
    const char* keys[] = {"FileTrans.fileName", "FileTrans.fileStatus", "FileTrans.fileSize",
                          "FileTrans.sendPath", "FileTrans.acceptPath", "FileTrans.operate"};
    for (int column = 0; column < Column::columnCount_; ++column)
        EXPECT_EQ(list.tableModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
                  LocalizedTable::text(keys[column]));
    QHeaderView* header = list.tableView()->horizontalHeader();
    EXPECT_EQ(header->sectionResizeMode(Column::operate), QHeaderView::Fixed);
    EXPECT_EQ(header->sectionSize(Column::operate), 60);
    EXPECT_EQ(header->sectionSize(Column::fileStatus), 220);
    EXPECT_EQ(list.tableView()->verticalHeader()->defaultSectionSize(), 32);
}

} // namespace
