#include "Module/FileTransfer/View/FileTransferCustomTableView.h"

#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableTextCell.h"
#include "Module/FileTransfer/View/SourceListRowView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// The cell widgets draw the rows' contents; Qt draws only the backgrounds and the selection under them.
class BackgroundOnlyDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.clear();
        option->features &= ~QStyleOptionViewItem::HasDisplay;
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

FileTransferCustomTableView::FileTransferCustomTableView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new BackgroundOnlyDelegate(this));
    // Tab leaves the table for the next control; arrows move within it.
    setTabKeyNavigation(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { tile(); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { tile(); });
}

FileTransferCustomTableView::~FileTransferCustomTableView() {
    // The cells' closures must not run into a half-destroyed table.
    viewForCell = nullptr;
}

QWidget* FileTransferCustomTableView::takeRecycled(const QString& identifier) {
    for (auto it = recycled_.begin(); it != recycled_.end(); ++it) {
        if (*it && (*it)->objectName() == identifier) {
            QWidget* cell = *it;
            recycled_.erase(it);
            return cell;
        }
    }
    return nullptr;
}

void FileTransferCustomTableView::recycle(QWidget* cell) {
    if (!cell)
        return;
    cell->hide();
    recycled_.emplace_back(cell);
}

void FileTransferCustomTableView::recycleCells(const std::function<bool(const Key&)>& which) {
    // Hiding a cell can end a rename in it, and the rename can reload this table: the cells leave the map before
    // any of them is hidden, so a reload from inside finds the map whole.
    std::vector<QPointer<QWidget>> leaving;
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (which(it->first)) {
            leaving.push_back(it->second);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& cell : leaving)
        recycle(cell);
}

void FileTransferCustomTableView::placeCell(QWidget* cell, int column, int row) {
    if (cell->parentWidget() != viewport())
        cell->setParent(viewport());
    cell->setGeometry(columnViewportPosition(column), rowViewportPosition(row), columnWidth(column), rowHeight(row));
    cell->show();
}

QWidget* FileTransferCustomTableView::viewAtColumn(int column, int row, bool makeIfNecessary) {
    const auto found = cells_.find({row, column});
    if (found != cells_.end() && found->second)
        return found->second;
    if (!makeIfNecessary || !viewForCell || !model() || row < 0 || row >= model()->rowCount() || column < 0 ||
        column >= model()->columnCount())
        return nullptr;
    QWidget* cell = viewForCell(column, row);
    if (!cell)
        return nullptr;
    cells_[{row, column}] = cell;
    placeCell(cell, column, row);
    applyBackgroundStyles();
    return cell;
}

SourceListRowView* FileTransferCustomTableView::rowViewAtRow(int row) const {
    const auto found = rowViews_.find(row);
    return found == rowViews_.end() ? nullptr : found->second;
}

std::vector<SourceListRowView*> FileTransferCustomTableView::rowViews() const {
    std::vector<SourceListRowView*> views;
    for (const auto& [row, view] : rowViews_)
        views.push_back(view);
    return views;
}

void FileTransferCustomTableView::reloadData() {
    recycleCells([](const Key&) { return true; });
    tile();
}

void FileTransferCustomTableView::reloadColumn(int column) {
    std::vector<int> rows;
    for (const auto& [key, cell] : cells_)
        if (key.second == column)
            rows.push_back(key.first);
    recycleCells([column](const Key& key) { return key.second == column; });
    for (int row : rows)
        viewAtColumn(column, row, true);
}

void FileTransferCustomTableView::tile() {
    if (tiling_)
        return;
    tiling_ = true;
    const int rows = model() ? model()->rowCount() : 0;
    int first = rows > 0 ? rowAt(0) : -1;
    int last = -1;
    if (first >= 0) {
        last = rowAt(viewport()->height() - 1);
        if (last < 0)
            last = rows - 1;
    }
    const auto outside = [&](int row) { return first < 0 || row < first || row > last || row >= rows; };
    recycleCells([&](const Key& key) { return outside(key.first) || isColumnHidden(key.second); });
    for (auto it = rowViews_.begin(); it != rowViews_.end();) {
        if (outside(it->first)) {
            delete it->second;
            it = rowViews_.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = first; first >= 0 && row <= last; ++row) {
        SourceListRowView*& rowView = rowViews_[row];
        if (!rowView)
            rowView = new SourceListRowView(viewport());
        rowView->setGeometry(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        rowView->show();
        rowView->lower();
        for (int column = 0; column < (model() ? model()->columnCount() : 0); ++column) {
            if (isColumnHidden(column))
                continue;
            auto found = cells_.find({row, column});
            if (found != cells_.end() && found->second) {
                placeCell(found->second, column, row);
                continue;
            }
            QWidget* cell = viewForCell ? viewForCell(column, row) : nullptr;
            if (!cell)
                continue;
            cells_[{row, column}] = cell;
            placeCell(cell, column, row);
        }
    }
    applyBackgroundStyles();
    tiling_ = false;
}

void FileTransferCustomTableView::applyBackgroundStyles() {
    const auto* selection = selectionModel();
    const bool focused = hasFocus();
    for (const auto& [row, rowView] : rowViews_)
        rowView->setSelected(selection && selection->isRowSelected(row, {}));
    for (const auto& [key, cell] : cells_) {
        const bool selected = selection && selection->isRowSelected(key.first, {});
        const auto style = selected && focused ? CellBackgroundStyle::emphasized : CellBackgroundStyle::normal;
        if (auto* text = dynamic_cast<FileTransferTableTextCell*>(cell.data()))
            text->setBackgroundStyle(style);
        else if (auto* name = dynamic_cast<FileTransferTableNameCell*>(cell.data()))
            name->setBackgroundStyle(style);
    }
}

void FileTransferCustomTableView::noteClick(QPoint position) {
    const QModelIndex index = indexAt(position);
    clickedRow_ = index.isValid() ? index.row() : -1;
    clickedColumn_ = index.isValid() ? index.column() : -1;
}

void FileTransferCustomTableView::mousePressEvent(QMouseEvent* event) {
    noteClick(event->position().toPoint());
    // A secondary click opens the row's menu and leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && singleClick)
        singleClick();
}

void FileTransferCustomTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    noteClick(event->position().toPoint());
    if (event->button() == Qt::LeftButton && doubleAction)
        doubleAction();
}

void FileTransferCustomTableView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        if (returnAction)
            returnAction();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void FileTransferCustomTableView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = menuForEvent ? menuForEvent(event->pos()) : nullptr;
    if (menu)
        menu->popup(event->globalPos());
    event->accept();
}

void FileTransferCustomTableView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    tile();
}

void FileTransferCustomTableView::updateGeometries() {
    QTableView::updateGeometries();
    tile();
}

void FileTransferCustomTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    tile();
}

void FileTransferCustomTableView::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current when the keyboard brings the focus in; the selection is the user's alone.
    const QItemSelection before = selectionModel() ? selectionModel()->selection() : QItemSelection();
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (selectionModel() && !hadCurrent) {
        if (selectionModel()->selection() != before)
            selectionModel()->select(before, QItemSelectionModel::ClearAndSelect);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    applyBackgroundStyles();
}

void FileTransferCustomTableView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    applyBackgroundStyles();
}

void FileTransferCustomTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    applyBackgroundStyles();
}
