#include "Common/UI/CustomOutlineScrollView.h"

#include "Common/UI/KitAccessibility.h"
#include "Common/UI/TransparentScroller.h"
#include "Ruvane/Animation.h"
#include "Ruvane/GeometryQt.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <set>

namespace {

void retire(QWidget* view) {
    if (!view)
        return;
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

} // namespace

CustomOutlineScrollView::CustomOutlineScrollView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The platform's own scroller is an overlay: it lies over the rows and takes none of their width.
    setVerticalScrollBar(new TransparentScroller(Qt::Vertical, TransparentScroller::Placement::overContent));
    viewport()->setAutoFillBackground(false);
    mainContainer_ = new QWidget;
    mainContainer_->setAttribute(Qt::WA_TranslucentBackground);
    headerContainer_ = new QWidget(mainContainer_);
    setWidget(mainContainer_);
    mainContainer_->setAutoFillBackground(false);
    // Rows scrolled under a still pointer get no crossing of their own: the hover follows the row now under it.
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        for (const auto& view : sectionViews_)
            if (view)
                view->followPointer();
        for (const auto& [path, cell] : rowCells_)
            if (cell)
                cell->followPointer();
    });
    relayout();
}

CustomOutlineScrollView::~CustomOutlineScrollView() {
    if (animation_)
        animation_->cancel();
}

void CustomOutlineScrollView::reloadData() {
    if (animation_)
        animation_->cancel();
    // Everything of the last build leaves; what the data source hands back is taken again, the rest is deleted.
    std::set<QWidget*> previous;
    for (auto& view : sectionViews_)
        if (view) {
            view->hide();
            view->setParent(nullptr);
            previous.insert(view);
        }
    std::vector<QPointer<CustomOutlineRowContainerView>> oldContainers = std::move(containers_);
    for (auto& container : oldContainers)
        if (container) {
            container->hide();
            container->setParent(nullptr);
        }
    containers_.clear();
    rowCells_.clear();
    sections_.clear();
    QPointer<QWidget> oldHeader = headerView_;
    if (headerView_) {
        headerView_->hide();
        headerView_->setParent(nullptr);
    }
    headerView_ = nullptr;

    QPointer<CustomOutlineScrollView> self(this);
    headerHeight_ = 0;
    if (dataSource) {
        if (const auto h = dataSource->heightOfHeaderView(*this); h && *h > 0) {
            headerHeight_ = *h;
            if (QWidget* header = dataSource->headerView(*this)) {
                header->setParent(headerContainer_);
                header->show();
                headerView_ = header;
            }
        }
    }
    sectionsFollowHeader_ = headerView_ != nullptr;

    const int64_t count = dataSource ? dataSource->numOfSection(*this).value_or(1) : 1;
    for (int64_t s = 0; s < count; ++s) {
        CustomOutlineSectionView* row = dataSource ? dataSource->sectionViewOf(*this, s) : nullptr;
        if (!row)
            row = new CustomOutlineSectionView;
        previous.erase(row);
        row->clickCallBack = [self](CustomOutlineBaseCellView& cell) {
            if (self)
                self->select(cell.indexPath, true);
        };
        row->canBeSelectedCallBack = [self](CustomOutlineBaseCellView& cell) {
            if (!self)
                return false;
            if (!self->delegate)
                return true;
            return self->delegate->shouldBeSelectedOf(*self, cell.indexPath.section).value_or(true);
        };
        Section section;
        section.sectionHeight = dataSource ? dataSource->heightOf(*this, s).value_or(0) : 0;
        row->setSelected(delegate ? delegate->isSelectedOf(*this, s).value_or(false) : false);
        row->indexPath = {s, -1};
        row->setParent(mainContainer_);
        row->show();
        const auto index = static_cast<size_t>(s);
        if (index < sectionViews_.size())
            sectionViews_[index] = row;
        else if (std::find(sectionViews_.begin(), sectionViews_.end(), row) == sectionViews_.end())
            sectionViews_.push_back(row);

        auto* container = new CustomOutlineRowContainerView(mainContainer_);
        container->show();
        containers_.push_back(container);

        const int64_t rows = std::max<int64_t>(0, dataSource ? dataSource->rowOf(*this, s).value_or(0) : 0);
        section.inset = dataSource ? dataSource->sectionContentInset(*this, s).value_or(Ruvane::EdgeInsets{})
                                   : Ruvane::EdgeInsets{};
        double full = section.inset.top + section.inset.bottom;
        section.rowHeights.assign(static_cast<size_t>(rows), 0);
        section.cells.assign(static_cast<size_t>(rows), nullptr);
        // Last row first, so the row under each one exists when it is placed.
        for (int64_t r = rows - 1; r >= 0; --r) {
            const OutlineIndexPath path{s, r};
            const double height = dataSource ? dataSource->heightRowOf(*this, path).value_or(0) : 0;
            section.rowHeights[static_cast<size_t>(r)] = height;
            full += height;
            CustomOutlineCellView* cell = dataSource ? dataSource->rowCellViewOf(*this, path) : nullptr;
            if (!cell)
                continue;
            cell->indexPath = path;
            cell->clickCallBack = [self](CustomOutlineBaseCellView& c) {
                if (self)
                    self->select(c.indexPath, true);
            };
            cell->setSelected(delegate ? delegate->isSelectedCellViewOf(*this, path).value_or(false) : false);
            cell->setParent(container);
            cell->show();
            rowCells_[path] = cell;
            section.cells[static_cast<size_t>(r)] = cell;
        }
        container->originalHeight = full;
        const bool expanded = delegate ? delegate->isExpandOf(*this, s).value_or(false) : false;
        section.containerHeight = expanded ? full : 0;
        section.open = expanded && full > 0;
        sections_.push_back(std::move(section));
    }
    if (sectionViews_.size() > static_cast<size_t>(std::max<int64_t>(count, 0)))
        sectionViews_.resize(static_cast<size_t>(std::max<int64_t>(count, 0)));

    for (QWidget* stale : previous)
        if (std::find(sectionViews_.begin(), sectionViews_.end(), stale) == sectionViews_.end())
            retire(stale);
    for (auto& container : oldContainers)
        retire(container);
    if (oldHeader && oldHeader != headerView_)
        retire(oldHeader);
    relayout();
}

CustomOutlineScrollView::Layout CustomOutlineScrollView::layoutFor(double width, double headerHeight,
                                                                   bool sectionsFollowHeader,
                                                                   const std::vector<SectionLayout>& sections) {
    Layout layout;
    layout.header = {0, 0, width, headerHeight};
    double y = sectionsFollowHeader ? headerHeight : 0;
    for (const auto& section : sections) {
        layout.sectionRows.push_back({0, y, width, section.sectionHeight});
        y += section.sectionHeight;
        layout.containers.push_back({0, y, width, section.containerHeight});
        // Rows hang from the container's bottom, each resting on the one below.
        std::vector<Ruvane::Rect> rows(section.rowHeights.size());
        double bottom = section.containerHeight - section.inset.bottom;
        for (size_t r = rows.size(); r-- > 0;) {
            const double h = section.rowHeights[r];
            rows[r] = {section.inset.left, bottom - h, width - section.inset.left - section.inset.right, h};
            bottom -= h;
        }
        layout.rows.push_back(std::move(rows));
        y += section.containerHeight;
    }
    layout.documentHeight = sections.empty() ? headerHeight : y;
    return layout;
}

double CustomOutlineScrollView::documentHeight() const {
    return mainContainer_->height();
}

void CustomOutlineScrollView::relayout() {
    const double width = viewport()->width();
    std::vector<SectionLayout> input;
    for (const auto& s : sections_)
        input.push_back({s.sectionHeight, s.containerHeight, s.inset, s.rowHeights});
    const Layout layout = layoutFor(width, headerHeight_, sectionsFollowHeader_, input);
    mainContainer_->resize(static_cast<int>(width), static_cast<int>(std::lround(layout.documentHeight)));
    headerContainer_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.header)));
    if (headerView_)
        headerView_->setGeometry(0, 0, headerContainer_->width(), headerContainer_->height());
    for (size_t s = 0; s < sections_.size(); ++s) {
        if (s < sectionViews_.size() && sectionViews_[s])
            sectionViews_[s]->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.sectionRows[s])));
        if (containers_[s])
            containers_[s]->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.containers[s])));
        for (size_t r = 0; r < sections_[s].cells.size(); ++r)
            if (auto& cell = sections_[s].cells[r])
                cell->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.rows[s][r])));
    }
}

void CustomOutlineScrollView::setScrollerGutter(int width) {
    setViewportMargins(0, 0, width, 0);
    relayout();
}

void CustomOutlineScrollView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
}

void CustomOutlineScrollView::reloadHeader(bool animated) {
    QPointer<QWidget> old = headerView_;
    if (headerView_) {
        headerView_->hide();
        headerView_->setParent(nullptr);
    }
    headerView_ = nullptr;
    const double before = headerHeight_;
    double height = 0;
    if (dataSource) {
        if (const auto h = dataSource->heightOfHeaderView(*this); h && *h > 0) {
            height = *h;
            if (QWidget* header = dataSource->headerView(*this)) {
                header->setParent(headerContainer_);
                header->show();
                headerView_ = header;
            }
        }
    }
    if (old && old != headerView_)
        retire(old);
    if (!animated) {
        headerHeight_ = height;
        relayout();
        return;
    }
    QPointer<CustomOutlineScrollView> self(this);
    Ruvane::AnimationGroup group(kAnimationDuration);
    group.add([self, before, height](double t) {
        if (!self)
            return;
        self->headerHeight_ = Ruvane::lerp(before, height, t);
        self->relayout();
    });
    group.run();
}

bool CustomOutlineScrollView::isLeafSection(OutlineIndexPath path) const {
    if (!dataSource)
        return true;
    for (const auto& view : sectionViews_) {
        if (view && view->indexPath == path) {
            auto* self = const_cast<CustomOutlineScrollView*>(this);
            const auto rows = dataSource->rowOf(*self, path.section);
            return !(rows && *rows > 0);
        }
    }
    return true;
}

void CustomOutlineScrollView::select(OutlineIndexPath path, bool notify) {
    // A delegate may reload the list, or close it, from any report: the walk runs over the views as they were,
    // skips those a reload has deleted and stops when the list is gone.
    QPointer<CustomOutlineScrollView> self(this);
    std::vector<QPointer<CustomOutlineBaseCellView>> cells;
    cells.reserve(rowCells_.size());
    for (const auto& [key, cell] : rowCells_)
        cells.push_back(cell);
    const std::vector<QPointer<CustomOutlineSectionView>> sections = sectionViews_;
    auto tell = [&](auto&& call) {
        if (notify && self && self->delegate)
            call(*self->delegate);
    };

    if (path.row != -1) {
        for (const auto& cell : cells) {
            if (!self)
                return;
            if (!cell)
                continue;
            const OutlineIndexPath at = cell->indexPath;
            if (at == path) {
                if (!cell->isSelected())
                    cell->setSelected(true);
                tell([&](auto& d) { d.didSelectCellViewOf(*this, at); });
            } else if (cell->isSelected()) {
                cell->setSelected(false);
                tell([&](auto& d) { d.unSelectCellViewOf(*this, at); });
            }
        }
        for (const auto& view : sections) {
            if (!self)
                return;
            if (view && view->isSelected()) {
                view->setSelected(false);
                tell([&](auto& d) { d.unSelectSectinViewOf(*this, view->indexPath.section); });
            }
        }
        return;
    }
    const bool leaf = isLeafSection(path);
    for (const auto& view : sections) {
        if (!self)
            return;
        if (!view)
            continue;
        const int64_t section = view->indexPath.section;
        if (view->indexPath == path) {
            if (leaf && !view->isSelected())
                view->setSelected(true);
            tell([&](auto& d) { d.didSelectSectinViewOf(*this, section); });
        } else if (leaf && view->isSelected()) {
            view->setSelected(false);
            tell([&](auto& d) { d.unSelectSectinViewOf(*this, section); });
        }
    }
    if (!leaf)
        return;
    for (const auto& cell : cells) {
        if (!self)
            return;
        if (cell && cell->isSelected()) {
            cell->setSelected(false);
            const OutlineIndexPath at = cell->indexPath;
            tell([&](auto& d) { d.unSelectCellViewOf(*this, at); });
        }
    }
}

std::vector<OutlineIndexPath> CustomOutlineScrollView::keyboardStops() {
    std::vector<OutlineIndexPath> stops;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const auto section = static_cast<int64_t>(s);
        const OutlineIndexPath header{section, -1};
        if (isLeafSection(header) && s < sectionViews_.size() && sectionViews_[s] &&
            (!delegate || delegate->shouldBeSelectedOf(*this, section).value_or(true)))
            stops.push_back(header);
        if (sections_[s].containerHeight <= 0)
            continue;
        for (size_t r = 0; r < sections_[s].cells.size(); ++r) {
            const OutlineIndexPath row{section, static_cast<int64_t>(r)};
            if (sections_[s].cells[r] && (!delegate || delegate->shouldBeSelectedCellViewOf(*this, row).value_or(true)))
                stops.push_back(row);
        }
    }
    return stops;
}

void CustomOutlineScrollView::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    const auto stops = keyboardStops();
    if (stops.empty()) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    // The arrows choose the row above or below the chosen one, as a click on it would.
    auto selected = std::find_if(stops.begin(), stops.end(), [this](const OutlineIndexPath& path) {
        const QWidget* view = path.row == -1 ? static_cast<QWidget*>(sectionViews_[size_t(path.section)].data())
                                             : static_cast<QWidget*>(cellView(path));
        const auto* cell = dynamic_cast<const CustomOutlineBaseCellView*>(view);
        return cell && cell->isSelected();
    });
    OutlineIndexPath target = stops.front();
    if (selected != stops.end()) {
        const auto at = selected - stops.begin();
        const auto next = event->key() == Qt::Key_Down ? at + 1 : at - 1;
        if (next < 0 || next >= static_cast<std::ptrdiff_t>(stops.size())) {
            event->accept();
            return;
        }
        target = stops[size_t(next)];
    } else if (event->key() == Qt::Key_Up) {
        target = stops.back();
    }
    QPointer<CustomOutlineScrollView> self(this);
    select(target, true);
    if (!self)
        return;
    QWidget* shown = target.row == -1 ? static_cast<QWidget*>(sectionViews_[size_t(target.section)].data())
                                      : static_cast<QWidget*>(cellView(target));
    if (shown)
        ensureWidgetVisible(shown, 0, 0);
    event->accept();
}

void CustomOutlineScrollView::setSection(int64_t section, bool expanded, bool animated) {
    if (section < 0 || section >= static_cast<int64_t>(containers_.size()))
        return;
    const auto index = static_cast<size_t>(section);
    const double target = expanded && containers_[index] ? containers_[index]->originalHeight : 0;
    // Open or closed from the moment it is asked, while the rows still slide.
    const bool open = target > 0;
    if (sections_[index].open != open) {
        sections_[index].open = open;
        if (index < sectionViews_.size())
            KitAccessibility::expandedChanged(sectionViews_[index]);
    }
    if (!animated) {
        sections_[index].containerHeight = target;
        relayout();
        return;
    }
    const double from = sections_[index].containerHeight;
    QPointer<CustomOutlineScrollView> self(this);
    Ruvane::AnimationGroup group(kAnimationDuration);
    group.add([self, index, from, target](double t) {
        if (!self || index >= self->sections_.size())
            return;
        self->sections_[index].containerHeight = Ruvane::lerp(from, target, t);
        self->relayout();
    });
    animation_ = group.run();
}

bool CustomOutlineScrollView::sectionHasRows(int64_t section) const {
    return section >= 0 && section < static_cast<int64_t>(sections_.size()) &&
           !sections_[static_cast<size_t>(section)].cells.empty();
}

bool CustomOutlineScrollView::isSectionExpanded(int64_t section) const {
    return sectionHasRows(section) && sections_[static_cast<size_t>(section)].open;
}

void CustomOutlineScrollView::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    // The toolkit tells of the list's focus after this; the chosen row's focus is told after that.
    QPointer<CustomOutlineScrollView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->hasFocus())
                return;
            for (const auto& view : self->sectionViews_)
                if (view && view->isSelected())
                    KitAccessibility::rowChosen(view);
            for (const auto& [path, cell] : self->rowCells_)
                if (cell && cell->isSelected())
                    KitAccessibility::rowChosen(cell);
        },
        Qt::QueuedConnection);
}

CustomOutlineBaseCellView* CustomOutlineScrollView::cellView(OutlineIndexPath path) const {
    for (const auto& [key, cell] : rowCells_) {
        if (key.section == path.section && key.row == path.row)
            return cell;
    }
    return nullptr;
}
