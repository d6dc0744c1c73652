/*
 * Keeps a column of rows as a sorted list of row tops and gives views only to the rows that meet
 * the viewport. reloadData measures the rows, returns the shown views to the pool and sizes the
 * widget; tile then finds the rows in sight, asks viewForRow for views that are missing and hides
 * what is left in the pool. Scrolling and resizing run tile alone, which works from the tops of
 * the last reloadData, so changed heights need a reload.
 */
#include "Module/ApplicationList/View/ApplicationListViewTable.h"

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

ApplicationListViewTable::ApplicationListViewTable(QWidget* parent) : QWidget(parent) {}

ApplicationListViewTable::~ApplicationListViewTable() = default;

void ApplicationListViewTable::setScrollView(QScrollArea* scrollView) {
    scrollView_ = scrollView;
    if (!scrollView)
        return;
    connect(scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { tile(); });
}

void ApplicationListViewTable::reloadData() {
    const int rows = numberOfRows ? std::max(0, numberOfRows()) : 0;
    tops_.assign(size_t(rows) + 1, 0);
    for (int row = 0; row < rows; ++row) {
        const double height = heightOfRow ? heightOfRow(row) : 0;
        // Each height is rounded before it is added, so rows meet on whole pixels: heights 52 and
        // 168 give tops 0 and 52 and a total of 220.
        tops_[size_t(row) + 1] = tops_[size_t(row)] + int(std::lround(std::max(0.0, height)));
    }
    const int total = tops_.back();
    // The extra slot held only the total; without it rowCount() equals the number of rows.
    tops_.pop_back();
    // Every row is asked again; the views go back to the pool first so that they can be reused at once, last row
    // first, so that each row is likely handed its own view again and keeps its place.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        recycle(it->second);
    shown_.clear();
    const int width = scrollView_ ? scrollView_->viewport()->width() : this->width();
    // The flag makes the tile() from resizeEvent return at once; the call below does the work
    // once, even when the size did not change.
    tiling_ = true;
    resize(width, total);
    tiling_ = false;
    tile();
}

void ApplicationListViewTable::tile() {
    if (tiling_)
        return;
    tiling_ = true;
    int top = 0;
    int bottom = height();
    if (scrollView_) {
        top = scrollView_->verticalScrollBar()->value();
        bottom = top + scrollView_->viewport()->height();
    }
    const int rows = rowCount();
    // The first top beyond the viewport's top, less one, is the row that crosses it: with tops 0,
    // 52, 220 and a scroll of 60 that is index 2, so row 1. An empty table gives -1, raised to 0.
    const auto first = std::upper_bound(tops_.begin(), tops_.end(), top);
    const int firstRow = std::max(0, int(first - tops_.begin()) - 1);
    int lastRow = firstRow;
    while (lastRow < rows && tops_[size_t(lastRow)] < bottom)
        ++lastRow;
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it->first < firstRow || it->first >= lastRow) {
            recycle(it->second);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = firstRow; row < lastRow; ++row) {
        const int rowTop = tops_[size_t(row)];
        const int rowBottom = row + 1 < rows ? tops_[size_t(row) + 1] : height();
        QWidget* view = nullptr;
        if (auto found = shown_.find(row); found != shown_.end() && found->second)
            view = found->second;
        if (!view) {
            view = viewForRow ? viewForRow(row) : nullptr;
            if (!view)
                continue;
            shown_[row] = view;
        }
        if (view->parentWidget() != this)
            view->setParent(this);
        view->setGeometry(0, rowTop, width(), rowBottom - rowTop);
        if (view->isHidden())
            view->show();
    }
    // Hiding waits until the views are handed out, so a reused view does not flicker.
    hideUnused();
    tiling_ = false;
}

QWidget* ApplicationListViewTable::viewAtRow(int row) const {
    const auto found = shown_.find(row);
    return found == shown_.end() ? nullptr : found->second.data();
}

int ApplicationListViewTable::rowAtPoint(int y) const {
    if (tops_.empty() || y < 0 || y >= height())
        return -1;
    return int(std::upper_bound(tops_.begin(), tops_.end(), y) - tops_.begin()) - 1;
}

void ApplicationListViewTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tile();
}

QWidget* ApplicationListViewTable::takeRecycled(const QString& identifier) {
    auto found = recycled_.find(identifier);
    if (found == recycled_.end())
        return nullptr;
    auto& pool = found->second;
    // Pooled views may have been destroyed meanwhile; their null pointers are discarded on the
    // way.
    while (!pool.empty()) {
        QPointer<QWidget> view = pool.back();
        pool.pop_back();
        if (view)
            return view;
    }
    return nullptr;
}

void ApplicationListViewTable::recycle(QWidget* view) {
    if (view)
        recycled_[view->objectName()].emplace_back(view);
}

void ApplicationListViewTable::hideUnused() {
    for (auto& [identifier, pool] : recycled_)
        for (const auto& view : pool)
            if (view && !view->isHidden())
                view->hide();
}
