/*
 * Builds the row menu, carries out its actions and handles clicks on the table's cells. The
 * clicked row travels in each action's data from the menu's creation to the handler, which acts
 * either on that row or on the whole selection. Deleting goes to the view model, renaming starts
 * in the name cell, and selecting all goes through the table's selection. Delete and rename are
 * refused with a toast while the pane shows its root.
 */
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"
#include "Module/FileTransfer/View/SourceListRowView.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Resources/LocalizedTable.h"

#include <QMenu>
#include <algorithm>
#include <numeric>

namespace {

QString localized(const char* key) {
    return QString::fromStdString(LocalizedTable::text(key));
}

} // namespace

QMenu* FileTransferTableView::menuForEvent(QPoint position) {
    const int row = tableView_->rowAt(position.y());
    if (row < 0)
        return nullptr;
    const auto selected = selectedRowIndexes();
    // The binary search relies on selectedRowIndexes returning sorted rows.
    const bool inSelection = std::binary_search(selected.begin(), selected.end(), std::size_t(row));
    // A row outside the selection has no highlight to show what the menu is for, so it is marked
    // until menuDidClose clears the mark.
    if (!inSelection)
        if (auto* rowView = tableView_->rowViewAtRow(row))
            rowView->setShowingMenu(true);

    if (activeMenu_)
        activeMenu_->deleteLater();
    auto* menu = new QMenu(this);
    const auto add = [this, menu, row](const char* key) {
        QAction* item = menu->addAction(localized(key));
        item->setData(row);
        connect(item, &QAction::triggered, this, [this, item] { menuActionWithSender(item); });
    };
    add("FileTrans.delete");
    // Rename works on one row. With rows 2 and 3 selected, a menu on row 3 leaves it out, while a
    // menu on row 7 offers it.
    if (selected.size() < 2 || !inSelection)
        add("FileTrans.rename");
    add("FileTrans.selAll");
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        menuDidClose();
        // Deletion is deferred because the menu is still emitting this signal, and an action's
        // triggered signal can follow the hiding.
        menu->deleteLater();
    });
    activeMenu_ = menu;
    return menu;
}

void FileTransferTableView::menuDidClose() {
    for (SourceListRowView* rowView : tableView_->rowViews())
        rowView->setShowingMenu(false);
}

bool FileTransferTableView::isAtRoot() const {
    const auto model = viewModel.lock();
    // Without a view model the answer is false; menuActionWithSender has already returned by then.
    if (!model)
        return false;
    if (listType == FileTransferListType::local)
        return model->currentLocalPath() == std::optional<std::string>(FileTransferViewModel::kLocalRoot);
    return model->currentRemotePath() == FileTransferViewModel::kRemoteRoot;
}

void FileTransferTableView::showForbiddenToast() {
    const auto model = viewModel.lock();
    if (!model)
        return;
    if (const auto controller = model->viewController.lock())
        controller->showToast(LocalizedTable::text("FileTrans.Forbidden.Operation"));
}

void FileTransferTableView::menuActionWithSender(QAction* item) {
    const auto model = viewModel.lock();
    auto* rows = dataSource();
    if (!model || !rows || !item)
        return;
    const QString title = item->text();
    const int tag = item->data().toInt();
    // Actions are told apart by their translated title, so the keys must match those in
    // menuForEvent and the three translations must differ from one another.
    if (title == localized("FileTrans.delete")) {
        if (isAtRoot()) {
            showForbiddenToast();
            return;
        }
        auto chosen = selectedRowIndexes();
        // A menu opened outside the selection acts on its own row alone: with rows 1 and 2
        // selected, deleting from row 5 removes just 5, and deleting from row 2 removes both.
        if (tag < 0 || !std::binary_search(chosen.begin(), chosen.end(), std::size_t(tag)))
            chosen = {std::size_t(tag)};
        if (listType == FileTransferListType::local)
            model->deleteLocalItems(chosen);
        else
            model->deleteRemoteItem(chosen);
    } else if (title == localized("FileTrans.rename")) {
        if (isAtRoot()) {
            showForbiddenToast();
            return;
        }
        if (tag < 0 || tableView_->model()->columnCount() < 1)
            return;
        // Only a row on screen has a name cell to edit.
        if (auto* cell = dynamic_cast<FileTransferTableNameCell*>(tableView_->viewAtColumn(0, tag, false))) {
            // Remembered so that the next mouse-down can end the edit in didSingleClickCell.
            lastEditCell = cell;
            cell->beginEditing();
        }
    } else if (title == localized("FileTrans.selAll")) {
        std::vector<std::size_t> all(rows->size());
        std::iota(all.begin(), all.end(), std::size_t{0});
        selectRowIndexes(all);
    }
}

void FileTransferTableView::didDoubleClickCell() {
    const int row = tableView_->clickedRow();
    const int column = tableView_->clickedColumn();
    if (row < 0 || column < 0)
        return;
    const auto* rows = dataSource();
    if (rows && std::size_t(row) < rows->size() && clickDirCellBlock) {
        // A copy, because a callback that replaces the list would leave a reference into it
        // dangling.
        const FileTransferModel item = (*rows)[std::size_t(row)];
        clickDirCellBlock(item);
    }
}

void FileTransferTableView::didSingleClickCell() {
    FileTransferTableNameCell* cell = lastEditCell;
    if (!cell)
        return;
    cell->titleLabel()->setEditable(false);
    cell->titleLabel()->clearFocus();
    lastEditCell = nullptr;
}
