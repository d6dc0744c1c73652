#include "Module/FileTransfer/View/FileTransferStatusList.h"

#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferStatusPresentation.h"
#include "Module/FileTransfer/View/FileTransferStatusTableModel.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferOperateCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferPathCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferStatusCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferStatusNameCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableTextCell.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"

#include <QHeaderView>
#include <QPointer>

namespace {

using Column = FileTransferStatusTableModel::Column;

constexpr int kWidths[] = {180, 220, 75, 120, 120, 60};

} // namespace

FileTransferStatusList::FileTransferStatusList(QWidget* parent) : BaseView(parent) {
    layer().masksToBounds = true;
    tableView_ = new FileTransferCustomTableView(this);
    model_ = new FileTransferStatusTableModel(
        [this]() -> const std::vector<FileTransferStatusListModel>* {
            const auto model = viewModel.lock();
            return model ? &model->statusFileDataSource : nullptr;
        },
        this);
    tableView_->setModel(model_);
    tableView_->viewForCell = [this](int column, int row) { return viewFor(row, column); };

    tableView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rows are never shown as selected.
    tableView_->setSelectionMode(QAbstractItemView::NoSelection);
    tableView_->setShowGrid(false);
    tableView_->setFrameShape(QFrame::NoFrame);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView_->verticalHeader()->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = tableView_->horizontalHeader();
    header->setMinimumSectionSize(kMinimumColumnWidth);
    header->setStretchLastSection(false);
    for (int column = 0; column < Column::columnCount_; ++column)
        header->resizeSection(column, kWidths[column]);
    // Only the name column takes up changes of the list's width.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(Column::fileName, QHeaderView::Stretch);
    header->setSectionResizeMode(Column::operate, QHeaderView::Fixed);
    layoutSubviews();
}

// The table asks its model for rows while it is taken down with the list's children, after the list's own members
// are gone: it goes first, while the view model it reads through is still there.
FileTransferStatusList::~FileTransferStatusList() {
    delete tableView_;
    tableView_ = nullptr;
}

template <class Cell> Cell* FileTransferStatusList::dequeue(const char* identifier) {
    // The status and size columns share an identifier: a recycled cell of the other class is not used.
    auto* cell = tableView_->makeView<Cell>(identifier);
    if (!cell)
        cell = new Cell(tableView_->viewport());
    cell->setObjectName(identifier);
    return cell;
}

QWidget* FileTransferStatusList::viewFor(int row, int column) {
    const auto model = viewModel.lock();
    if (!model || row < 0 || static_cast<std::size_t>(row) >= model->statusFileDataSource.size())
        return nullptr;
    const FileTransferStatusListModel& task = model->statusFileDataSource[static_cast<std::size_t>(row)];
    switch (column) {
    case Column::fileName: {
        auto* cell = dequeue<FileTransferStatusNameCell>("FileTransferStatusNameCell");
        cell->update(task);
        return cell;
    }
    case Column::fileStatus: {
        auto* cell = dequeue<FileTransferStatusCell>("FileTransferTableTextCell");
        cell->update(task);
        return cell;
    }
    case Column::fileSize: {
        auto* cell = dequeue<FileTransferTableTextCell>("FileTransferTableTextCell");
        cell->titleLabel()->setText(QString::fromStdString(FileTransferStatusPresentation::sizeText(task.size)));
        return cell;
    }
    case Column::sendPath:
    case Column::acceptPath: {
        auto* cell = dequeue<FileTransferPathCell>("FileTransferPathCell");
        cell->configure(task, column == Column::sendPath);
        return cell;
    }
    case Column::operate: {
        auto* cell = dequeue<FileTransferOperateCell>("FileTransferOperateCell");
        cell->update(task);
        QPointer<FileTransferStatusList> self(this);
        cell->actionCallBack = [self](int64_t index, FileTransferAction action) {
            if (!self)
                return;
            if (const auto model = self->viewModel.lock())
                model->handleItemAction(index, action);
        };
        return cell;
    }
    default:
        return nullptr;
    }
}

void FileTransferStatusList::refreshList() {
    model_->reload();
    tableView_->reloadData();
    FileTransferBulkFlags flags;
    if (const auto model = viewModel.lock())
        flags = FileTransferStatusPresentation::bulkFlags(model->statusFileDataSource);
    if (refreshButton)
        refreshButton(flags.startAll, flags.stopAll, flags.cancelAll, flags.removeDone);
}

void FileTransferStatusList::layoutSubviews() {
    tableView_->setGeometry(rect());
}
