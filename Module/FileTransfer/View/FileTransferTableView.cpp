/*
 * Sets up the table of one pane and keeps its highlight, its checkboxes and the view model's list
 * in step. The Qt selection is the source: a ticked box changes the selection, and the selection's
 * change signal then writes each row's flag, tells the owner the count and redraws the name
 * column. Cells are filled on request from the list, and their callbacks come back here with a row
 * index. Reloads block the selection signal so that they can decide themselves what the flags and
 * the owner see.
 */
#include "Module/FileTransfer/View/FileTransferTableView.h"

#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferIconImage.h"
#include "Module/FileTransfer/View/FileTransferTableModel.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableTextCell.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kRowHeight = 22;
constexpr int kIconSize = 18;
// Starting widths in column order. For all but the name column they are also the minimum that
// keepColumnWidth enforces.
constexpr std::array<int, FileTransferTableModel::kColumnCount> kColumnWidths = {120, 120, 50, 80};

// Expects sorted rows without duplicates: {2, 3, 4, 7} becomes the ranges 2 to 4 and 7 to 7.
// Unsorted input would still select the right rows, but in more ranges.
QItemSelection rowSelection(const QAbstractItemModel& model, const std::vector<std::size_t>& rows) {
    // Runs of neighbouring rows make one range each: select all stays cheap on long lists.
    QItemSelection selection;
    const int last = model.columnCount() - 1;
    for (std::size_t at = 0; at < rows.size();) {
        std::size_t end = at;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1)
            ++end;
        selection.select(model.index(int(rows[at]), 0), model.index(int(rows[end]), last));
        at = end + 1;
    }
    return selection;
}

} // namespace

FileTransferTableView::FileTransferTableView(FileTransferListType type, QWidget* parent)
    : QWidget(parent), listType(type) {
    for (int column = 0; column < FileTransferTableModel::kColumnCount; ++column)
        columnPrototypes_[size_t(column)] = {FileTransferTableModel::identifier(column), true};

    tableView_ = new FileTransferCustomTableView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView_);

    // The model gets a function instead of the list, so it reads the view model's current rows and
    // gets null once the view model is gone.
    model_ =
        new FileTransferTableModel([this]() -> const std::vector<FileTransferModel>* { return dataSource(); }, this);
    // Has to come before the header and selection code below: the header has no sections to size
    // without a model, and setModel installs a new selection model, which would leave an earlier
    // connection on the old one.
    tableView_->setModel(model_);
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableView_->setAlternatingRowColors(true);
    tableView_->setShowGrid(false);
    tableView_->setWordWrap(false);
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tableView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView_->verticalHeader()->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = tableView_->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    // The header knows one minimum for all columns, here 50, the smallest width. The larger
    // minimums of single columns are restored in keepColumnWidth.
    header->setMinimumSectionSize(*std::min_element(kColumnWidths.begin(), kColumnWidths.end()));
    for (int column = 0; column < FileTransferTableModel::kColumnCount; ++column)
        header->resizeSection(column, kColumnWidths[size_t(column)]);
    // Width changes of the table go to the name column.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setStretchLastSection(false);

    // The table view keeps these callbacks, so they hold a guarded pointer: one that runs after
    // this widget is gone does nothing or returns null.
    QPointer<FileTransferTableView> weak(this);
    tableView_->viewForCell = [weak](int column, int row) { return weak ? weak->viewForCell(column, row) : nullptr; };
    tableView_->singleClick = [weak] {
        if (weak)
            weak->didSingleClickCell();
    };
    tableView_->doubleAction = [weak] {
        if (weak)
            weak->didDoubleClickCell();
    };
    tableView_->returnAction = [weak] {
        if (weak)
            weak->openSelectedRow();
    };
    tableView_->menuForEvent = [weak](QPoint position) { return weak ? weak->menuForEvent(position) : nullptr; };
    connect(tableView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { didClickTableColumn(column); });
    // Qt reports a move after making it, so a forbidden one is undone: a column dragged from
    // position 2 to 0 is moved back from 0 to 2. The header's signals are blocked meanwhile, or
    // the move back would enter this handler again.
    connect(header, &QHeaderView::sectionMoved, this, [header](int, int from, int to) {
        if (shouldReorderColumn(from, to))
            return;
        const QSignalBlocker blocker(header);
        header->moveSection(to, from);
    });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { keepColumnWidth(column, width); });
}

FileTransferTableView::~FileTransferTableView() {
    // The cells go first, while this object is whole; a rename they end on the way commits nothing.
    viewModel.reset();
    // Clearing the selection during teardown must not reach tableViewSelectionDidChange.
    disconnect(tableView_->selectionModel(), nullptr, this, nullptr);
    // Deleted here because the QWidget destructor would delete the child only after this class's
    // own members are gone.
    delete tableView_;
}

// The pointer leads into the view model, which is held only weakly here. Fetch it anew for each
// step and do not keep it.
std::vector<FileTransferModel>* FileTransferTableView::dataSource() const {
    const auto model = viewModel.lock();
    if (!model)
        return nullptr;
    return listType == FileTransferListType::local ? &model->localFileDataSource : &model->remoteFileDataSource;
}

void FileTransferTableView::keepColumnWidth(int column, int width) {
    // A column is never narrower than it started.
    if (column > 0 && column < int(kColumnWidths.size()) && width < kColumnWidths[size_t(column)])
        tableView_->horizontalHeader()->resizeSection(column, kColumnWidths[size_t(column)]);
}

QWidget* FileTransferTableView::viewForCell(int column, int row) {
    const auto* rows = dataSource();
    // The list can be shorter than the table still believes until the model is reloaded, so a row
    // past the end gets no cell.
    if (!rows || row < 0 || std::size_t(row) >= rows->size())
        return nullptr;
    const FileTransferModel& item = (*rows)[std::size_t(row)];
    const std::string_view identifier = FileTransferTableModel::identifier(column);
    QPointer<FileTransferTableView> weak(this);
    if (identifier == "fileName") {
        const QString reuse = "FileTransferTableNameCell";
        // A cell may be a reused one that showed another row, so its text, icon, tick, rename
        // range and callbacks are all set again below.
        auto* cell = tableView_->makeView<FileTransferTableNameCell>(reuse);
        if (!cell)
            cell = new FileTransferTableNameCell(tableView_->viewport());
        cell->setObjectName(reuse);
        cell->selectedRange = item.renameSelectionRange();
        cell->configure(item.icon ? std::optional(fileTransferIconImage(*item.icon, kIconSize)) : std::nullopt,
                        QString::fromStdString(item.name), item.isSelected);
        // The callbacks know their row by index, not by file. When rows change place, the cells
        // have to be configured again, or a tick or a rename would reach the wrong file.
        const auto index = std::size_t(row);
        cell->checkBoxBlock = [weak, index](bool selected) {
            if (weak)
                weak->toggleRow(index, selected);
        };
        cell->insertNewlineCallBack = [weak, index](const std::string& name) {
            if (weak)
                weak->commitRename(index, name);
        };
        cell->editEndedByKeyCallBack = [weak] {
            if (weak && weak->editEndedBlock)
                weak->editEndedBlock();
        };
        return cell;
    }
    // Points at the optional itself, so that a missing value reaches the cell as missing and not
    // as an empty text.
    const std::optional<std::string>* text = nullptr;
    if (identifier == "modificationDate")
        text = &item.time;
    else if (identifier == "fileType")
        text = &item.type;
    else if (identifier == "fileSize")
        text = &item.sizeDes;
    else
        return nullptr;
    const QString reuse = "FileTransferTableTextCell";
    auto* cell = tableView_->makeView<FileTransferTableTextCell>(reuse);
    if (!cell)
        cell = new FileTransferTableTextCell(tableView_->viewport());
    cell->setObjectName(reuse);
    cell->setText(*text);
    return cell;
}

std::vector<std::size_t> FileTransferTableView::selectedRowIndexes() const {
    std::vector<std::size_t> rows;
    for (const QItemSelectionRange& range : tableView_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(std::size_t(row));
    // Ranges come in the order they were selected, not by row. Callers rely on the sorted result
    // without duplicates for binary searches and for counting.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Accepts rows in any order, with duplicates or out of range: {4, 1, 1, 9} in a table of 5 rows
// selects 1 and 4.
void FileTransferTableView::selectRowIndexes(const std::vector<std::size_t>& wanted) {
    std::vector<std::size_t> rows;
    const auto count = std::size_t(model_->rowCount());
    std::copy_if(wanted.begin(), wanted.end(), std::back_inserter(rows),
                 [count](std::size_t row) { return row < count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Clearing and selecting in one call lets the change signal fire once, with no empty selection
    // reported in between.
    tableView_->selectionModel()->select(rowSelection(*model_, rows), QItemSelectionModel::ClearAndSelect);
}

std::vector<std::size_t> FileTransferTableView::takeSelectedRows() {
    // Read before clearing. If anything was selected, clearing runs tableViewSelectionDidChange,
    // which unticks the boxes and reports 0 to the owner.
    auto rows = selectedRowIndexes();
    tableView_->clearSelection();
    return rows;
}

void FileTransferTableView::selectRow(std::size_t row) {
    if (row >= std::size_t(model_->rowCount()))
        return;
    // The row may be selected already; selectRowIndexes drops the duplicate.
    auto rows = selectedRowIndexes();
    rows.push_back(row);
    selectRowIndexes(rows);
    tableView_->scrollTo(model_->index(int(row), 0));
}

void FileTransferTableView::editName(std::size_t row) {
    if (row >= std::size_t(model_->rowCount()))
        return;
    // Scrolling comes first because a row off screen has no name cell to look up.
    tableView_->scrollTo(model_->index(int(row), 0));
    if (auto* cell = dynamic_cast<FileTransferTableNameCell*>(tableView_->viewAtColumn(0, int(row), true))) {
        lastEditCell = cell;
        cell->beginEditing();
    }
}

// Changes the selection and leaves the row's flag to the selection handler, so box and highlight
// cannot part here. Ticking row 3 while row 1 is selected gives {1, 3}.
void FileTransferTableView::toggleRow(std::size_t row, bool selected) {
    auto rows = selectedRowIndexes();
    if (selected)
        rows.push_back(row);
    else
        std::erase(rows, row);
    selectRowIndexes(rows);
}

void FileTransferTableView::tableViewSelectionDidChange() {
    const auto selected = selectedRowIndexes();
    // Runs before the flags below are written, so the owner has to go by the count it is given and
    // not by isSelected.
    if (selectionChangedBlock)
        selectionChangedBlock(int(selected.size()));
    auto* rows = dataSource();
    if (!rows)
        return;
    // Marking first and copying afterwards takes one pass over the list, instead of a search in
    // the selection for every row. Selected indexes past the end of the list are skipped.
    std::vector<bool> marked(rows->size(), false);
    for (std::size_t row : selected)
        if (row < marked.size())
            marked[row] = true;
    for (std::size_t at = 0; at < rows->size(); ++at)
        (*rows)[at].isSelected = marked[at];
    // The name column holds the checkbox, so it is the one that has to follow the flags.
    tableView_->reloadColumn(0);
}

void FileTransferTableView::commitRename(std::size_t row, const std::string& name) {
    const auto model = viewModel.lock();
    if (!model)
        return;
    if (listType == FileTransferListType::local)
        model->renameLocalItem(std::ptrdiff_t(row), name);
    else
        model->renameRemoteItem(std::ptrdiff_t(row), name);
}

void FileTransferTableView::reloadAll(bool newListing) {
    if (newListing) {
        // A new listing starts with nothing chosen: highlight, boxes, count and Send all say so, and no row is
        // current for the keyboard to pick up.
        bool chosen = !selectedRowIndexes().empty();
        // Taken before anything is cleared. Flags count as well as the highlight, since after a
        // header click the two can differ.
        if (const auto* rows = dataSource())
            chosen = chosen || std::any_of(rows->begin(), rows->end(), [](const auto& row) { return row.isSelected; });
        {
            // Blocked so that the clearing does not run tableViewSelectionDidChange; the owner is
            // told once, further down.
            const QSignalBlocker blocker(tableView_->selectionModel());
            tableView_->selectionModel()->clear();
        }
        model_->reload();
        if (auto* rows = dataSource())
            for (auto& row : *rows)
                row.isSelected = false;
        // Comes after the flags are cleared, so the owner sees list and count agree. Nothing is
        // reported if nothing was chosen before.
        if (chosen && selectionChangedBlock)
            selectionChangedBlock(0);
        tableView_->reloadData();
        tableView_->viewport()->update();
        return;
    }
    // Read before the reload, because resetting the model drops the selection.
    const auto selected = selectedRowIndexes();
    model_->reload();
    {
        // The platform's tables keep the selected indexes over a reload, without telling anyone.
        const QSignalBlocker blocker(tableView_->selectionModel());
        // Restores indexes, not files: after a sort the same positions are highlighted, whatever
        // rows they now hold. Indexes past the end of a shorter list are dropped.
        selectRowIndexes(selected);
    }
    tableView_->reloadData();
    // The view repaints its highlight on the selection signal, which was blocked above, so the
    // repaint is asked for here.
    tableView_->viewport()->update();
}

void FileTransferTableView::openSelectedRow() {
    // Return opens what a double-click opens, for the one row the user picked; files and several rows open nothing.
    const auto rows = selectedRowIndexes();
    const auto* items = dataSource();
    // The size test has to stay first: rows[0] may be read only when there is exactly one row.
    if (rows.size() != 1 || !items || rows[0] >= items->size() || !clickDirCellBlock)
        return;
    const FileTransferModel item = (*items)[rows[0]];
    clickDirCellBlock(item);
}
