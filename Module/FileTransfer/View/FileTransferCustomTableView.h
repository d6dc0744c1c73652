#pragma once

#include <QPointer>
#include <QTableView>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class SourceListRowView;

// The table of a file pane. Like the platform's view-based tables it shows each visible cell as a widget that its
// delegate configures, and recycles the widgets of rows that scroll away; a row view lies under each visible row.
class FileTransferCustomTableView final : public QTableView {
public:
    explicit FileTransferCustomTableView(QWidget* parent = nullptr);
    ~FileTransferCustomTableView() override;

    // Runs after every mouse-down with the primary button.
    std::function<void()> singleClick;
    // The table's double action.
    std::function<void()> doubleAction;
    // Return or Enter pressed in the table.
    std::function<void()> returnAction;
    // The cell of a (logical) column and row, made or reused through makeView; none leaves the cell empty.
    std::function<QWidget*(int column, int row)> viewForCell;
    // The menu of a secondary click at a point of the viewport; none shows no menu.
    std::function<QMenu*(QPoint position)> menuForEvent;

    // A recycled cell with this identifier (its object name) and class, or none. One of another class is dropped.
    template <class T> T* makeView(const QString& identifier) {
        QWidget* reused = takeRecycled(identifier);
        if (auto* cell = dynamic_cast<T*>(reused))
            return cell;
        delete reused;
        return nullptr;
    }
    // The cell shown at a row; made when asked and there is none (also off screen).
    QWidget* viewAtColumn(int column, int row, bool makeIfNecessary);
    [[nodiscard]] SourceListRowView* rowViewAtRow(int row) const;
    [[nodiscard]] std::vector<SourceListRowView*> rowViews() const;

    // Asks the delegate again for every visible cell, or for those of one column.
    void reloadData();
    void reloadColumn(int column);

    // Where the last click landed; -1 outside rows or columns.
    [[nodiscard]] int clickedRow() const { return clickedRow_; }
    [[nodiscard]] int clickedColumn() const { return clickedColumn_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    using Key = std::pair<int, int>; // row, logical column
    QWidget* takeRecycled(const QString& identifier);
    void recycle(QWidget* cell);
    void recycleCells(const std::function<bool(const Key&)>& which);
    void placeCell(QWidget* cell, int column, int row);
    void applyBackgroundStyles();
    // Shows the cells and row views of the visible rows, where they belong.
    void tile();
    void noteClick(QPoint position);

    std::map<Key, QPointer<QWidget>> cells_;
    std::map<int, SourceListRowView*> rowViews_;
    std::vector<QPointer<QWidget>> recycled_;
    int clickedRow_ = -1;
    int clickedColumn_ = -1;
    bool tiling_ = false;
};
