#pragma once

#include "Common/Storage/FileTransferSortModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferListType.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FileTransferCustomTableView;
class FileTransferTableModel;
class FileTransferTableNameCell;
class FileTransferViewModel;
class QAction;

// The file table of one pane: the rows of the side's list in the view model, four columns (name with checkbox and
// icon, date, type, size), the selection (which the checkboxes follow), the row menu, renaming in place and the
// sort order stored per device and side. It keeps no rows of its own: every step reads the view model's list.
class FileTransferTableView final : public QWidget {
public:
    explicit FileTransferTableView(FileTransferListType listType, QWidget* parent = nullptr);
    ~FileTransferTableView() override;

    [[nodiscard]] FileTransferCustomTableView* tableView() const { return tableView_; }
    // Set once by the owner: a double-clicked row, and the number of selected rows after every change.
    std::function<void(const FileTransferModel&)> clickDirCellBlock;
    std::function<void(int)> selectionChangedBlock;
    // A rename ended by Return or Escape.
    std::function<void()> editEndedBlock;
    std::weak_ptr<FileTransferViewModel> viewModel;
    // The name cell being renamed, if any.
    QPointer<FileTransferTableNameCell> lastEditCell;
    const FileTransferListType listType;

    // ---- Sorting (FileTransferTableView+Sorting.cpp) ----
    // Sorts the side's list by the order stored for the device and side, and shows it.
    void sortAndReload();
    // A click on a column's header: reverses that column's last direction, sorts, and stores the order.
    void didClickTableColumn(int column);
    // The table's current order (the header shows it).
    [[nodiscard]] const std::vector<FileTransferSortDescriptor>& sortDescriptors() const { return sortDescriptors_; }

    // ---- Selection ----
    [[nodiscard]] std::vector<std::size_t> selectedRowIndexes() const;
    // Replaces the table's whole selection.
    void selectRowIndexes(const std::vector<std::size_t>& rows);
    // The selected rows, after which the selection is cleared.
    [[nodiscard]] std::vector<std::size_t> takeSelectedRows();
    // Adds the row to the selection and scrolls it into view.
    void selectRow(std::size_t row);
    // Scrolls the row into view and starts renaming it.
    void editName(std::size_t row);

    // ---- Clicks and the row menu (FileTransferTableView+Menu.cpp) ----
    // The menu of a secondary click at a point of the table's viewport; none outside rows.
    QMenu* menuForEvent(QPoint position);
    void menuActionWithSender(QAction* item);
    void menuDidClose();
    [[nodiscard]] QMenu* activeMenu() const { return activeMenu_; }
    void didDoubleClickCell();
    // Return in the table: the selected row opens as on a double-click.
    void openSelectedRow();
    // Every mouse-down in the table ends a rename under way.
    void didSingleClickCell();

    // The name column stays first: neither it nor a move in front of it is allowed.
    [[nodiscard]] static bool shouldReorderColumn(int column, int toColumn) { return column != 0 && toColumn != 0; }

private:
    // The side's list in the view model; nothing once the view model is gone.
    [[nodiscard]] std::vector<FileTransferModel>* dataSource() const;
    QWidget* viewForCell(int column, int row);
    void tableViewSelectionDidChange();
    void toggleRow(std::size_t row, bool selected);
    void commitRename(std::size_t row, const std::string& name);
    void showForbiddenToast();
    [[nodiscard]] bool isAtRoot() const;
    // Resets the Qt model and redraws every cell. A new listing clears the selection and tells the owner; otherwise
    // the selected indexes stay highlighted, as the platform's tables keep them, with the flags the caller set.
    void reloadAll(bool newListing);
    void showSortIndicator();
    void keepColumnWidth(int column, int width);

    FileTransferCustomTableView* tableView_ = nullptr;
    FileTransferTableModel* model_ = nullptr;
    // Each column's own last direction, in memory only.
    std::array<FileTransferSortDescriptor, 4> columnPrototypes_;
    std::vector<FileTransferSortDescriptor> sortDescriptors_;
    QPointer<QMenu> activeMenu_;
};
