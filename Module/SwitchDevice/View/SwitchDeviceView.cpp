/*
 * Joins the outline list, the selection history and the home. The list asks this view for counts,
 * headers and rows, which are answered from history_.categoryModels, and its selection questions
 * and clicks are handed to history_. In the other direction, the host methods carry requests to
 * the list or to the home. The home is held weakly, so requests to it do nothing once it is gone.
 */
#include "Module/SwitchDevice/View/SwitchDeviceView.h"

#include "Module/SpiltHome/ViewController/SpiltHomeBaseDelegate.h"
#include "Module/SwitchDevice/View/SwitchDeviceItemTableCell.h"
#include "Module/SwitchDevice/View/SwitchDeviceTableSectionView.h"
#include "Resources/Localizable.h"

#include <QScrollBar>

SwitchDeviceView::SwitchDeviceView(QWidget* parent) : BaseView(parent) {
    outlineView_ = new CustomOutlineScrollView(this);
    outlineView_->setObjectName("switchDeviceOutline");
    outlineView_->setAccessibleName(QString::fromStdString(Localizable::Home::Device::title()));
    outlineView_->dataSource = this;
    outlineView_->delegate = this;
    // A list long enough to scroll keeps its scroller beside the rows: over them it would hide the headers' arrows.
    QScrollBar* scroller = outlineView_->verticalScrollBar();
    // The maximum is 0 while the rows fit, which closes the gutter; any larger value opens it to
    // the scroller's preferred width.
    connect(scroller, &QScrollBar::rangeChanged, this, [this, scroller](int, int maximum) {
        outlineView_->setScrollerGutter(maximum > 0 ? scroller->sizeHint().width() : 0);
    });
    // Comes after both pointers are set, because loading takes its counts and views from them.
    outlineView_->reloadData();
}

SwitchDeviceView::~SwitchDeviceView() {
    // The list outlives this part of the view during destruction; it must not call back.
    outlineView_->dataSource = nullptr;
    outlineView_->delegate = nullptr;
}

void SwitchDeviceView::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    outlineView_->setGeometry(rect());
}

std::optional<int64_t> SwitchDeviceView::numOfSection(CustomOutlineScrollView&) {
    return int64_t(history_.categoryModels.size());
}

std::optional<int64_t> SwitchDeviceView::rowOf(CustomOutlineScrollView&, int64_t section) {
    // An index out of range reports zero rows; the entries themselves must not be null, as they
    // are dereferenced without a check.
    if (section < 0 || section >= int64_t(history_.categoryModels.size()))
        return 0;
    return int64_t(history_.categoryModels[size_t(section)]->childrens.size());
}

CustomOutlineSectionView* SwitchDeviceView::sectionViewOf(CustomOutlineScrollView& list, int64_t section) {
    if (section < 0 || section >= int64_t(history_.categoryModels.size()))
        return nullptr;
    SwitchDeviceTableSectionView* view = nullptr;
    // Reuses the header the list already holds at this index, which keeps its arrow's angle, as
    // refresh does not set one. A new header is made only when there is none or it has another
    // type.
    const auto& held = list.sectionViews();
    if (section < int64_t(held.size()))
        view = dynamic_cast<SwitchDeviceTableSectionView*>(held[size_t(section)].data());
    if (!view)
        view = new SwitchDeviceTableSectionView();
    view->sectionModel = history_.categoryModels[size_t(section)];
    // The arrow depends on the rows at this moment, so a section that gains its first row shows it
    // only after the list asks for the header again.
    view->showArrow = !view->sectionModel->childrens.empty();
    view->refresh();
    return view;
}

std::optional<Ruvane::EdgeInsets> SwitchDeviceView::sectionContentInset(CustomOutlineScrollView&, int64_t section) {
    // Only the last section has a non-zero inset: with two sections, that is index 1.
    if (section + 1 == int64_t(history_.categoryModels.size()))
        return Ruvane::EdgeInsets{0, 0, 8, 0};
    return Ruvane::EdgeInsets{0, 0, 0, 0};
}

CustomOutlineCellView* SwitchDeviceView::rowCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) {
    if (path.section < 0 || path.section >= int64_t(history_.categoryModels.size()))
        return nullptr;
    const auto& rows = history_.categoryModels[size_t(path.section)]->childrens;
    if (path.row < 0 || path.row >= int64_t(rows.size()))
        return nullptr;
    // Unlike headers, rows are made anew on each call. The provisional size gives the first layout
    // real dimensions to work with, and the model must be set before updateUI reads it.
    auto* cell = new SwitchDeviceItemTableCell();
    cell->resize(200, int(kRowHeight));
    cell->cellModel = rows[size_t(path.row)];
    cell->updateUI();
    return cell;
}

std::optional<bool> SwitchDeviceView::isExpandOf(CustomOutlineScrollView&, int64_t section) {
    return history_.isExpandOf(section);
}

std::optional<bool> SwitchDeviceView::isSelectedOf(CustomOutlineScrollView&, int64_t section) {
    return history_.isSectionSelected(section);
}

std::optional<bool> SwitchDeviceView::shouldBeSelectedOf(CustomOutlineScrollView&, int64_t section) {
    return history_.sectionShouldBeSelected(section);
}

void SwitchDeviceView::didSelectSectinViewOf(CustomOutlineScrollView&, int64_t section) {
    history_.didSelectSection(section);
}

std::optional<bool> SwitchDeviceView::isSelectedCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) {
    return history_.isRowSelected(path);
}

void SwitchDeviceView::didSelectCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) {
    history_.didSelectRow(path);
}

bool SwitchDeviceView::hasDelegate() const {
    // Answers for this moment only, so the calls below lock the pointer again and do not rely on
    // an earlier answer.
    return !delegate.expired();
}

void SwitchDeviceView::showPage(const SwitchDeviceItemData& item) {
    // The locked pointer keeps the home alive until the call returns, even if its last other owner
    // lets go meanwhile.
    if (auto home = delegate.lock())
        home->showPage(item);
}

void SwitchDeviceView::setHistoryButtonsDisabled(bool back, bool forward) {
    if (auto home = delegate.lock())
        home->setHistoryButtonsDisabled(back, forward);
}

void SwitchDeviceView::selectInList(OutlineIndexPath path, bool notify) {
    // With notify set, the list can call didSelectCellViewOf, which leads back into history_
    // before this call returns or later.
    outlineView_->select(path, notify);
}

void SwitchDeviceView::setSectionExpanded(int64_t section, bool expanded) {
    outlineView_->setSection(section, expanded, true);
    // The headers are read after the list has changed the section. If none is held at this index,
    // or it has another type, only the arrow's turn is skipped.
    const auto& held = outlineView_->sectionViews();
    if (section >= 0 && section < int64_t(held.size()))
        if (auto* view = dynamic_cast<SwitchDeviceTableSectionView*>(held[size_t(section)].data()))
            view->rotateArrow(expanded);
}
