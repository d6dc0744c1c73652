#pragma once

#include "Common/UI/CustomOutlineBaseCellView.h"
#include "Ruvane/Geometry.h"

#include <QPointer>
#include <QScrollArea>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CustomOutlineScrollView;
namespace Ruvane {
class Animation;
}

// Everything the list asks of its pages. Every answer is optional: nothing means "not answered" and the list uses
// its default. Views handed to the list belong to it; a view not handed back by the next build is deleted.
class CustomOutlineScrollViewDataSource {
public:
    virtual ~CustomOutlineScrollViewDataSource() = default;
    virtual std::optional<int64_t> numOfSection(CustomOutlineScrollView&) { return std::nullopt; }
    virtual std::optional<int64_t> rowOf(CustomOutlineScrollView&, int64_t) { return std::nullopt; }
    virtual std::optional<double> heightOf(CustomOutlineScrollView&, int64_t) { return std::nullopt; }
    virtual std::optional<double> heightRowOf(CustomOutlineScrollView&, OutlineIndexPath) { return std::nullopt; }
    virtual CustomOutlineSectionView* sectionViewOf(CustomOutlineScrollView&, int64_t) { return nullptr; }
    virtual std::optional<Ruvane::EdgeInsets> sectionContentInset(CustomOutlineScrollView&, int64_t) {
        return std::nullopt;
    }
    virtual CustomOutlineCellView* rowCellViewOf(CustomOutlineScrollView&, OutlineIndexPath) { return nullptr; }
    virtual std::optional<double> heightOfHeaderView(CustomOutlineScrollView&) { return std::nullopt; }
    virtual QWidget* headerView(CustomOutlineScrollView&) { return nullptr; }
};

// Told of selection changes, and asked for expansion and selection state at every build. All optional.
class CustomOutlineScrollViewDelegate {
public:
    virtual ~CustomOutlineScrollViewDelegate() = default;
    virtual std::optional<bool> isExpandOf(CustomOutlineScrollView&, int64_t) { return std::nullopt; }
    virtual std::optional<bool> isSelectedOf(CustomOutlineScrollView&, int64_t) { return std::nullopt; }
    virtual std::optional<bool> shouldBeSelectedOf(CustomOutlineScrollView&, int64_t) { return std::nullopt; }
    virtual void didSelectSectinViewOf(CustomOutlineScrollView&, int64_t) {}
    virtual void unSelectSectinViewOf(CustomOutlineScrollView&, int64_t) {}
    virtual std::optional<bool> isSelectedCellViewOf(CustomOutlineScrollView&, OutlineIndexPath) {
        return std::nullopt;
    }
    virtual std::optional<bool> shouldBeSelectedCellViewOf(CustomOutlineScrollView&, OutlineIndexPath) {
        return std::nullopt;
    }
    virtual void didSelectCellViewOf(CustomOutlineScrollView&, OutlineIndexPath) {}
    virtual void unSelectCellViewOf(CustomOutlineScrollView&, OutlineIndexPath) {}
};

// A vertically scrolling list of sections: each a clickable section row followed by a container of row cells that
// expands to its full height or collapses to nothing, under an optional header. Every reload builds the whole list
// again from the data source and the delegate (held weakly: they outlive the list or clear themselves).
class CustomOutlineScrollView : public QScrollArea {
public:
    static constexpr double kAnimationDuration = 0.3;

    explicit CustomOutlineScrollView(QWidget* parent = nullptr);
    ~CustomOutlineScrollView() override;

    CustomOutlineScrollViewDataSource* dataSource = nullptr;
    CustomOutlineScrollViewDelegate* delegate = nullptr;

    [[nodiscard]] QWidget* mainContainerView() const { return mainContainer_; }
    [[nodiscard]] QWidget* headerContainerView() const { return headerContainer_; }
    [[nodiscard]] QWidget* headerView() const { return headerView_; }
    [[nodiscard]] const std::vector<QPointer<CustomOutlineSectionView>>& sectionViews() const { return sectionViews_; }
    [[nodiscard]] const std::vector<QPointer<CustomOutlineRowContainerView>>& setcionContainerViews() const {
        return containers_;
    }
    [[nodiscard]] const std::map<OutlineIndexPath, QPointer<CustomOutlineBaseCellView>>& rowCells() const {
        return rowCells_;
    }

    // Leaves a strip of `width` at the right edge free of rows, where the overlay scroller lies beside them.
    void setScrollerGutter(int width);

    virtual void reloadData();
    virtual void reloadHeader(bool animated);
    virtual void select(OutlineIndexPath path, bool notify);
    virtual void setSection(int64_t section, bool expanded, bool animated);
    [[nodiscard]] virtual CustomOutlineBaseCellView* cellView(OutlineIndexPath path) const;
    // Whether the section has rows of its own, and whether they show now.
    [[nodiscard]] bool sectionHasRows(int64_t section) const;
    [[nodiscard]] bool isSectionExpanded(int64_t section) const;

    struct SectionLayout {
        double sectionHeight = 0;
        double containerHeight = 0;
        Ruvane::EdgeInsets inset;
        std::vector<double> rowHeights;
    };
    struct Layout {
        Ruvane::Rect header;
        std::vector<Ruvane::Rect> sectionRows;
        std::vector<Ruvane::Rect> containers;
        // Row frames in their container's coordinates; rows hang from the container's bottom edge.
        std::vector<std::vector<Ruvane::Rect>> rows;
        double documentHeight = 0;
    };
    // The document, top-down: the header band, then each section row and its container.
    [[nodiscard]] static Layout layoutFor(double width, double headerHeight, bool sectionsFollowHeader,
                                          const std::vector<SectionLayout>& sections);
    [[nodiscard]] double documentHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Section {
        double sectionHeight = 0;
        Ruvane::EdgeInsets inset;
        std::vector<double> rowHeights;
        std::vector<QPointer<CustomOutlineCellView>> cells;
        double containerHeight = 0;
        bool open = false;
    };
    void relayout();
    [[nodiscard]] bool isLeafSection(OutlineIndexPath path) const;
    // What Up and Down walk through, top-down: leaf sections and the rows of open sections that may be chosen.
    [[nodiscard]] std::vector<OutlineIndexPath> keyboardStops();

    QWidget* mainContainer_;
    QWidget* headerContainer_;
    QPointer<QWidget> headerView_;
    double headerHeight_ = 0;
    bool sectionsFollowHeader_ = false;
    std::vector<QPointer<CustomOutlineSectionView>> sectionViews_;
    std::vector<QPointer<CustomOutlineRowContainerView>> containers_;
    std::map<OutlineIndexPath, QPointer<CustomOutlineBaseCellView>> rowCells_;
    std::vector<Section> sections_;
    std::shared_ptr<Ruvane::Animation> animation_;
};
