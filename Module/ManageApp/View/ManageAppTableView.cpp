/*
 * Stacks one fixed-height cell per model row and turns mouse presses into a selection or a drag
 * that reorders the list. reloadData matches the cells to the model and fills them again, while
 * removeRow takes out one cell and slides the rest up; both first cancel a running slide, whose
 * steps move cells from positions captured at its start. A drag begins in startDrag, which waits
 * until it ends while the drag events come back to this same widget and pass on to the model.
 * Table and model do not own each other, so the destructor clears the model's raw pointer.
 */
#include "Module/ManageApp/View/ManageAppTableView.h"

#include "Common/UI/BaseView.h"
#include "Module/ManageApp/View/ManageAppTableViewCell.h"
#include "Module/ManageApp/ViewModel/ManageAppViewModel.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/Animation.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kRowHeight = ManageAppTableViewCell::kHeight;
constexpr double kSlideDuration = 0.2;

QString dragType() {
    const auto type = ManageAppViewModel::kRowDragType;
    return QString::fromLatin1(type.data(), qsizetype(type.size()));
}

} // namespace

ManageAppTableView::ManageAppTableView(QWidget* parent) : QWidget(parent) {
    setObjectName("manageAppTable");
    setAcceptDrops(true);
    dropIndicator_ = new BaseView(this);
    dropIndicator_->setLayerBackgroundColor(Colors::Brand_Brand1.color());
    dropIndicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropIndicator_->hide();
}

// The model's pointer is cleared only while it still names this table; another table may have been
// attached to the same model since.
ManageAppTableView::~ManageAppTableView() {
    if (slide_)
        slide_->cancel();
    if (auto model = model_.lock(); model && model->tableView == this)
        model->tableView = nullptr;
}

void ManageAppTableView::setModel(const std::shared_ptr<ManageAppViewModel>& model) {
    model_ = model;
    if (model)
        model->tableView = this;
    reloadData();
}

void ManageAppTableView::setScrollView(QScrollArea* scrollView) {
    scrollView_ = scrollView;
}

void ManageAppTableView::configure(ManageAppTableViewCell& cell, std::size_t row) {
    auto model = model_.lock();
    cell.appModel = model ? model->item(row) : nullptr;
    cell.updateContent();
    // The item is read from the tapped cell at click time instead of being captured as a row
    // number, because removeRow shifts the rows below without configuring them again.
    std::weak_ptr<ManageAppViewModel> weak = model_;
    cell.removeCallBack = [weak](ManageAppTableViewCell& tapped) {
        if (auto owner = weak.lock(); owner && tapped.appModel)
            owner->removeApp(tapped.appModel);
    };
}

void ManageAppTableView::reloadData() {
    if (slide_)
        slide_->cancel();
    auto model = model_.lock();
    const std::size_t count = model ? model->numberOfRows() : 0;
    while (cells_.size() > count) {
        // Deleted later, not at once, since the call may come from inside the cell's own remove
        // callback; hiding makes it disappear right away.
        cells_.back()->deleteLater();
        cells_.back()->hide();
        cells_.pop_back();
    }
    while (cells_.size() < count) {
        auto* cell = new ManageAppTableViewCell(this);
        cell->setObjectName("tableView_cell_ManageAppTableViewCell");
        cell->show();
        cells_.push_back(cell);
    }
    // Kept cells are filled again too, as any row may now stand for another item.
    for (std::size_t row = 0; row < count; ++row)
        configure(*cells_[row], row);
    placeCells();
    fitHeight();
    // New cells are stacked above older siblings, so the indicator has to be brought back on top.
    dropIndicator_->raise();
}

void ManageAppTableView::placeCells() {
    for (std::size_t row = 0; row < cells_.size(); ++row)
        cells_[row]->setGeometry(0, int(row) * kRowHeight, width(), kRowHeight);
}

void ManageAppTableView::fitHeight() {
    // The scroll area sizes its document to at least this, and to the visible width.
    const int height = int(cells_.size()) * kRowHeight + kBottomInset;
    // Five rows give 5 * 64 + 8 = 328. In a viewport 400 high the table is still made 400 high, so
    // a drop below the last row lands on it.
    setMinimumHeight(height);
    resize(width(), std::max(height, scrollView_ ? scrollView_->viewport()->height() : 0));
}

// Takes one row out without a reload; a row past the end is ignored. The cell leaves the list
// before the slide starts, so row lookups use the new numbering at once while the cells below are
// still on their way.
void ManageAppTableView::removeRow(std::size_t row) {
    if (row >= cells_.size())
        return;
    if (slide_)
        slide_->cancel();
    cells_[row]->hide();
    cells_[row]->deleteLater();
    cells_.erase(cells_.begin() + std::ptrdiff_t(row));
    // The rows below slide up into the gap.
    std::vector<std::pair<QPointer<ManageAppTableViewCell>, int>> moving;
    for (std::size_t below = row; below < cells_.size(); ++below)
        moving.emplace_back(cells_[below], cells_[below]->y());
    Ruvane::AnimationGroup group(kSlideDuration);
    // With row 1 of four resting rows removed, the cells at 128 and 192 end at 64 and 128, and are
    // at 96 and 160 halfway. The guarded pointers skip a cell that is destroyed meanwhile.
    group.add([moving](double t) {
        for (const auto& [cell, from] : moving)
            if (cell)
                cell->move(0, int(std::lround(Ruvane::lerp(from, from - kRowHeight, t))));
    });
    QPointer<ManageAppTableView> weak(this);
    // The height shrinks only at the end, so the document is not cut short under rows that are
    // still sliding.
    slide_ = group.run([weak] {
        if (weak)
            weak->fitHeight();
    });
}

std::optional<ManageAppScrollGeometry> ManageAppTableView::scrollGeometry() const {
    if (!scrollView_)
        return std::nullopt;
    ManageAppScrollGeometry geometry;
    geometry.currentY = scrollView_->verticalScrollBar()->value();
    // The scroll area moves its document up by the scrolled distance: a table at y = -100 has its
    // visible part starting at 100.
    geometry.visibleY = -y();
    geometry.visibleHeight = scrollView_->viewport()->height();
    // Rows only, without the bottom inset that fitHeight adds.
    geometry.documentHeight = double(cells_.size()) * kRowHeight;
    geometry.scrollViewHeight = scrollView_->height();
    return geometry;
}

void ManageAppTableView::scrollToY(double y) {
    // The scroll bar limits the value to its own range, so a target past either end stops there.
    if (scrollView_)
        scrollView_->verticalScrollBar()->setValue(int(std::lround(y)));
}

void ManageAppTableView::clearDropTarget() {
    showDropRow(-1);
}

void ManageAppTableView::showDropRow(int row) {
    dropRow_ = row;
    if (row < 0) {
        dropIndicator_->hide();
        return;
    }
    // The two-pixel line straddles the border between rows: gap 2 puts it at 127, across 128. Gap
    // 0 is held at 0 to stay inside the table.
    dropIndicator_->setGeometry(20, std::max(0, row * kRowHeight - 1), std::max(0, width() - 40), 2);
    dropIndicator_->raise();
    dropIndicator_->show();
}

ManageAppTableViewCell* ManageAppTableView::cellAt(std::size_t row) const {
    return row < cells_.size() ? cells_[row] : nullptr;
}

std::optional<std::size_t> ManageAppTableView::rowAt(int y) const {
    // Checked before dividing, because integer division would turn a small negative y into row 0.
    if (y < 0)
        return std::nullopt;
    const auto row = std::size_t(y / kRowHeight);
    return row < cells_.size() ? std::optional(row) : std::nullopt;
}

std::size_t ManageAppTableView::dropRowAt(int y) const {
    // The gap nearest the pointer.
    const int row = (std::max(y, 0) + kRowHeight / 2) / kRowHeight;
    return std::min(std::size_t(row), cells_.size());
}

void ManageAppTableView::mousePressEvent(QMouseEvent* event) {
    // A press of another button also drops the row remembered from an earlier one.
    pressedRow_.reset();
    if (event->button() == Qt::LeftButton) {
        pressedRow_ = rowAt(event->position().toPoint().y());
        pressPoint_ = event->position().toPoint();
    }
    event->accept();
}

void ManageAppTableView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedRow_ || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return;
    const std::size_t row = *pressedRow_;
    // Forgotten before the drag starts, so a later release is not taken for a click on this row.
    pressedRow_.reset();
    startDrag(row, pressPoint_);
}

void ManageAppTableView::mouseReleaseEvent(QMouseEvent* event) {
    const auto row = pressedRow_;
    pressedRow_.reset();
    // A click counts only when pressed and released on the same row, and only when that row is not
    // selected already.
    if (!row || rowAt(event->position().toPoint().y()) != row || int(*row) == selectedRow_)
        return;
    selectedRow_ = int(*row);
    if (auto model = model_.lock())
        model->tableViewSelectionDidChange();
}

// Runs the whole drag. Events are handled while it runs and may destroy the table, so what is
// needed afterwards is held in guarded locals.
void ManageAppTableView::startDrag(std::size_t row, QPoint pressPoint) {
    auto* cell = cellAt(row);
    if (model_.expired() || !cell)
        return;
    auto* data = new QMimeData();
    data->setData(dragType(), QByteArray::fromStdString(ManageAppViewModel::writeRows({row})));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const auto preview = cell->dragPreview(cell->width(), cell->height());
    // The grab copies the picture, so the preview widget can go when this function returns.
    drag->setPixmap(preview->grab());
    // A press at (100, 150) on the row at y = 128 gives (100, 22), which keeps the picture under
    // the pointer where the row was gripped.
    drag->setHotSpot(pressPoint - cell->pos());
    dragData_ = data;
    QPointer<QDrag> ownDrag(drag);
    QPointer<ManageAppTableView> weak(this);
    // The sheet may close while the drag runs.
    const std::weak_ptr<ManageAppViewModel> weakModel = model_;
    if (execDrag)
        execDrag(*drag);
    else
        drag->exec(Qt::MoveAction);
    // Qt may already have disposed of the drag, hence the guarded pointer.
    if (ownDrag)
        ownDrag->deleteLater();
    // The model hears of the end even when the table is gone.
    if (auto owner = weakModel.lock())
        owner->draggingSessionEnded();
    if (weak) {
        weak->dragData_ = nullptr;
        weak->showDropRow(-1);
    }
}

bool ManageAppTableView::isOwnDrag(const QDropEvent& event) const {
    const QMimeData* data = event.mimeData();
    // Matching the data object also recognises a drag whose event does not name this table as its
    // source. Another table's drag has the same format but fails both tests.
    const bool own = event.source() == this || (dragData_ && data == dragData_);
    return own && data && data->hasFormat(dragType());
}

void ManageAppTableView::dragEnterEvent(QDragEnterEvent* event) {
    if (!isOwnDrag(*event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ManageAppTableView::dragMoveEvent(QDragMoveEvent* event) {
    if (!isOwnDrag(*event)) {
        event->ignore();
        return;
    }
    const int y = event->position().toPoint().y();
    showDropRow(int(dropRowAt(y)));
    if (auto model = model_.lock())
        model->validateDrop(y);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ManageAppTableView::dragLeaveEvent(QDragLeaveEvent* event) {
    showDropRow(-1);
    event->accept();
}

void ManageAppTableView::dropEvent(QDropEvent* event) {
    const int y = event->position().toPoint().y();
    // Hidden before the checks, so a refused drop leaves no indicator behind.
    showDropRow(-1);
    auto model = model_.lock();
    if (!model || !isOwnDrag(*event)) {
        event->ignore();
        return;
    }
    // The gap is counted with the dragged row still in its old place.
    const bool accepted = model->acceptDrop(event->mimeData()->data(dragType()).toStdString(), dropRowAt(y));
    if (!accepted) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ManageAppTableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCells();
}
