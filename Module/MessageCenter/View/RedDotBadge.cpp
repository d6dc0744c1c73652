#include "Module/MessageCenter/View/RedDotBadge.h"

#include <algorithm>
#include <cmath>

std::string RedDotBadge::text(int number) {
    return number < 100 ? std::to_string(number) : "99+";
}

double RedDotBadge::width(double textWidth, std::size_t characters) {
    const double extra = characters < 3 ? 6 : 3;
    return std::ceil(std::max(kMinWidth, textWidth + extra));
}
