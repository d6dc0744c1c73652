#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QScrollArea;

// The document view of the application list's scroll view: one column of rows of their own heights. Like the
// platform's view-based tables it asks its data source only for the rows in sight and hands the views of rows
// that leave the sight back through makeView, by identifier (the view's object name).
class ApplicationListViewTable final : public QWidget {
public:
    explicit ApplicationListViewTable(QWidget* parent = nullptr);
    ~ApplicationListViewTable() override;

    std::function<int()> numberOfRows;
    std::function<double(int row)> heightOfRow;
    // The view of a row, made or reused through makeView; the table takes it as its child.
    std::function<QWidget*(int row)> viewForRow;

    // The scroll view whose viewport decides which rows are in sight; without one every row is.
    void setScrollView(QScrollArea* scrollView);

    // A recycled view with this identifier and class, or none. One of another class is dropped.
    template <class T> T* makeView(const QString& identifier) {
        QWidget* reused = takeRecycled(identifier);
        if (auto* view = dynamic_cast<T*>(reused))
            return view;
        delete reused;
        return nullptr;
    }

    // Asks again for the number of rows, their heights and the views in sight.
    void reloadData();
    // Places the rows in sight again (after a scroll or a resize).
    void tile();

    [[nodiscard]] int rowCount() const { return int(tops_.size()); }
    // The view shown for a row, or none while the row is out of sight.
    [[nodiscard]] QWidget* viewAtRow(int row) const;
    // The row a point of the table lies in; -1 below the last.
    [[nodiscard]] int rowAtPoint(int y) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* takeRecycled(const QString& identifier);
    // Back to the pool, still shown: tile() hides those it does not hand out again.
    void recycle(QWidget* view);
    void hideUnused();

    QPointer<QScrollArea> scrollView_;
    // The top of each row and, last, the bottom of the table.
    std::vector<int> tops_;
    std::map<int, QPointer<QWidget>> shown_;
    // By identifier; the views last handed back are taken first.
    std::map<QString, std::vector<QPointer<QWidget>>> recycled_;
    bool tiling_ = false;
};
