/*
 * Pure functions on numbers and text, with no state kept between calls. While a row is dragged,
 * autoScroll picks a direction and speed from the pointer's place, and scrollStep turns them into
 * the next scroll position on each tick. At the drop, decodeRows reads back what encodeRows wrote
 * and dropDestination gives the index at which to reinsert the row.
 */
#include "Module/ManageApp/ViewModel/ManageAppDragMaths.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ManageAppDragMaths {

double maxScrollY(double documentHeight, double scrollViewHeight) {
    return std::max(documentHeight - scrollViewHeight, 0.0);
}

double scrollSpeed(double distance, double margin) {
    if (margin <= 0)
        return 10;
    // Squaring keeps the speed low until the drag is close to the edge: with margin 100, a
    // distance of 50 gives 3.25 and 10 gives 8.29. A negative distance counts as 0 and gives 10.
    const double closeness = 1 - std::max(distance, 0.0) / margin;
    return 1 + 9 * closeness * closeness;
}

std::optional<AutoScroll> autoScroll(double position, double visibleHeight, double currentY, double maxY,
                                     double margin) {
    AutoScroll scroll;
    if (position < margin && currentY > 0) {
        scroll.direction = -1;
        scroll.distance = position;
    } else if (position > visibleHeight - margin && currentY < maxY) {
        scroll.direction = 1;
        scroll.distance = visibleHeight - position;
    } else {
        return std::nullopt;
    }
    scroll.speed = scrollSpeed(scroll.distance, margin);
    return scroll;
}

ScrollStep scrollStep(int direction, double speed, double currentY, double maxY) {
    ScrollStep step;
    step.newY = currentY;
    if ((direction < 0 && currentY <= 0) || (direction > 0 && currentY >= maxY)) {
        step.kind = ScrollStep::Kind::atBoundary;
        return step;
    }
    step.amount = speed * kScrollStepPerSpeed;
    step.newY = std::max(std::min(maxY, currentY + step.amount * direction), 0.0);
    step.kind =
        std::abs(step.newY - currentY) > kMinimumScrollChange ? ScrollStep::Kind::scroll : ScrollStep::Kind::unchanged;
    return step;
}

std::optional<std::size_t> dropDestination(std::size_t source, std::size_t row) {
    if (source == row)
        return std::nullopt;
    // The item is taken out first, which shifts the rows after it up by one: source 1 dropped
    // above row 3 lands at 2, but source 3 above row 1 lands at 1.
    return source < row ? row - 1 : row;
}

std::string encodeRows(const std::vector<std::size_t>& rows) {
    std::string text;
    for (const std::size_t row : rows) {
        if (!text.empty())
            text += ',';
        text += std::to_string(row);
    }
    return text;
}

std::optional<std::vector<std::size_t>> decodeRows(std::string_view data) {
    std::vector<std::size_t> rows;
    if (data.empty())
        return rows;
    const char* cursor = data.data();
    const char* const end = data.data() + data.size();
    while (true) {
        std::size_t row = 0;
        const auto [next, error] = std::from_chars(cursor, end, row);
        // Refuses a sign, a number too large for size_t and a trailing comma, which leaves no
        // digits to read.
        if (error != std::errc() || next == cursor)
            return std::nullopt;
        rows.push_back(row);
        if (next == end)
            return rows;
        if (*next != ',')
            return std::nullopt;
        cursor = next + 1;
    }
}

} // namespace ManageAppDragMaths
