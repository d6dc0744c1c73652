/*
 * Applies a sort order to the view model's list and shows it in the table and its header. The
 * order comes either from storage, when a listing is shown, or from a header click, which also
 * writes it back for the device and side. Both ways sort the shared list in place first and reload
 * the table afterwards, so the row indexes held by cells are renewed after the move.
 */
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferTableModel.h"
#include "Module/FileTransfer/View/FileTransferTableSorting.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Platform/Clock.h"

#include <QHeaderView>

void FileTransferTableView::sortAndReload() {
    const auto model = viewModel.lock();
    auto* rows = dataSource();
    if (!model || !rows)
        return;
    const auto order = FileTransferTableSorting::storedOrder(KeyValueStorageManager::shared().fileTransferSortTag.get(),
                                                             model->deviceId(), listType);
    sortDescriptors_ = {order};
    showSortIndicator();
    // One reading of the clock: rows without a date must compare the same way throughout the sort.
    FileTransferTableSorting::sortRows(*rows, order, Clock::current().wallTime());
    reloadAll(true);
}

void FileTransferTableView::didClickTableColumn(int column) {
    const auto model = viewModel.lock();
    auto* rows = dataSource();
    if (!model || !rows)
        return;
    // The flags move with their rows during the sort, while the highlight stays at its indexes, so
    // they are cleared before sorting.
    for (auto& row : *rows)
        row.isSelected = false;
    if (selectionChangedBlock)
        selectionChangedBlock(0);
    if (column < 0 || column >= int(columnPrototypes_.size()))
        return;
    // The direction comes from the column's own prototype, not from the stored order. Prototypes
    // start ascending, so the first click on a column sorts descending and the second ascending.
    const FileTransferSortDescriptor order{columnPrototypes_[size_t(column)].key,
                                           !columnPrototypes_[size_t(column)].ascending};
    FileTransferTableSorting::sortRows(*rows, order, Clock::current().wallTime());
    // The boxes stay cleared while the rows stay highlighted, until the selection next changes.
    reloadAll(false);
    columnPrototypes_[size_t(column)] = order;
    sortDescriptors_ = {order};
    showSortIndicator();
    // Without a device id the order still applies to this table but is not stored.
    if (const auto device = model->deviceId()) {
        auto& setting = KeyValueStorageManager::shared().fileTransferSortTag;
        setting.set(FileTransferTableSorting::withOrder(setting.get(), *device, listType, order));
    }
}

void FileTransferTableView::showSortIndicator() {
    QHeaderView* header = tableView_->horizontalHeader();
    // With no descriptor the column is -1, which hides the arrow.
    const int column =
        sortDescriptors_.empty() ? -1 : FileTransferTableModel::columnOfIdentifier(sortDescriptors_[0].key);
    header->setSortIndicatorShown(column >= 0);
    header->setSortIndicator(column, sortDescriptors_.empty() || sortDescriptors_[0].ascending ? Qt::AscendingOrder
                                                                                               : Qt::DescendingOrder);
}
