#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The arithmetic of the manager's row drag, kept apart from the table so it can be checked on numbers alone. All
// lengths are points in the table's flipped coordinates (y grows downwards).
namespace ManageAppDragMaths {

inline constexpr double kScrollStepPerSpeed = 5;
inline constexpr double kMinimumScrollChange = 0.1;

// How far the list can scroll: never negative.
[[nodiscard]] double maxScrollY(double documentHeight, double scrollViewHeight);

struct AutoScroll {
    // -1 upwards, +1 downwards.
    int direction = 0;
    // Distance from the edge of the visible part the drag is nearest to; negative outside it.
    double distance = 0;
    double speed = 1;
};
// Whether a drag `position` points below the top of the visible part starts scrolling, which way and how fast.
[[nodiscard]] std::optional<AutoScroll> autoScroll(double position, double visibleHeight, double currentY, double maxY,
                                                   double margin);
// From 1 at the inner edge of a zone to 10 at the edge of the visible part and beyond it.
[[nodiscard]] double scrollSpeed(double distance, double margin);

struct ScrollStep {
    enum class Kind { scroll, atBoundary, unchanged };
    Kind kind = Kind::scroll;
    double newY = 0;
    double amount = 0;
};
[[nodiscard]] ScrollStep scrollStep(int direction, double speed, double currentY, double maxY);

// Where the item dragged from `source` lands when dropped above `row`; none when it stays where it is.
[[nodiscard]] std::optional<std::size_t> dropDestination(std::size_t source, std::size_t row);

// The drag's data: the dragged row indices as decimal text, comma separated. None when the text is not that.
[[nodiscard]] std::string encodeRows(const std::vector<std::size_t>& rows);
[[nodiscard]] std::optional<std::vector<std::size_t>> decodeRows(std::string_view data);

} // namespace ManageAppDragMaths
