#pragma once

#include "Common/Helper/OutlineIndexPath.h"
#include "Ruvane/Geometry.h"

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class HoverTracking;
namespace Ruvane {
class View;
}

// The common base of section rows and row cells: a rounded content view painted in the normal, hover, pressed or
// selection colour. Subclasses put their views into the content view.
class CustomOutlineBaseCellView : public QWidget {
public:
    explicit CustomOutlineBaseCellView(QWidget* parent = nullptr);
    ~CustomOutlineBaseCellView() override;

    Ruvane::View* contentView();
    [[nodiscard]] bool isSelected() const { return isSelected_; }
    // Repaints at once: the selection colour (else the normal one) when selected, the normal one otherwise.
    void setSelected(bool selected);
    bool isHoverEnable = true;
    [[nodiscard]] const Ruvane::EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const Ruvane::EdgeInsets& inset);

    std::optional<QColor> normalBackgroundColor;
    std::optional<QColor> hoverBackgroundColor;
    std::optional<QColor> pressedBackgroundColor;
    std::optional<QColor> selectBackgroundColor;
    OutlineIndexPath indexPath;
    // Called on every press in the cell.
    std::function<void(CustomOutlineBaseCellView&)> clickCallBack;
    // Answering false keeps the pressed and selection colours of a click off the cell.
    std::function<bool(CustomOutlineBaseCellView&)> canBeSelectedCallBack;

    virtual void applyHoverBackgroundColor();
    virtual void applyNormalBackgroundColor();
    virtual void applyPressedBackgroundColor();
    virtual void applySelectBackgroundColor();
    // The colour the content view shows now.
    [[nodiscard]] std::optional<QColor> shownBackgroundColor() const;
    // Takes or drops the hover look by whether the pointer lies over the cell now: a list scrolled under a still
    // pointer moves its rows without any crossing of theirs.
    void followPointer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(const std::optional<QColor>& color);
    [[nodiscard]] bool clickMaySelect();

    Ruvane::View* contentView_ = nullptr;
    HoverTracking* hover_ = nullptr;
    bool isSelected_ = false;
    Ruvane::EdgeInsets contentInset_;
};

class CustomOutlineSectionView : public CustomOutlineBaseCellView {
public:
    using CustomOutlineBaseCellView::CustomOutlineBaseCellView;
};

class CustomOutlineCellView : public CustomOutlineBaseCellView {
public:
    using CustomOutlineBaseCellView::CustomOutlineBaseCellView;
};

// Holds the row cells of one section and clips them; collapsed it is zero high.
class CustomOutlineRowContainerView : public QWidget {
public:
    explicit CustomOutlineRowContainerView(QWidget* parent = nullptr) : QWidget(parent) {}
    // The section's full height, set by every build.
    double originalHeight = 1.0;
};
