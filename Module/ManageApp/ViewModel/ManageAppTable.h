#pragma once

#include <cstddef>
#include <optional>

// Where the manager's table is scrolled, in the table's flipped coordinates.
struct ManageAppScrollGeometry {
    // The table's visible part.
    double visibleY = 0;
    double visibleHeight = 0;
    // The origin of the scroll view's visible part of its document.
    double currentY = 0;
    double documentHeight = 0;
    double scrollViewHeight = 0;
};

// What the manager's model asks of the table it serves; the Qt table implements it.
class ManageAppTable {
public:
    virtual ~ManageAppTable() = default;

    virtual void reloadData() = 0;
    // Takes one row out with the slide-up animation.
    virtual void removeRow(std::size_t row) = 0;
    // None when the table lies in no scroll view.
    [[nodiscard]] virtual std::optional<ManageAppScrollGeometry> scrollGeometry() const = 0;
    virtual void scrollToY(double y) = 0;
    virtual void clearDropTarget() = 0;
};
